// A process killed at any moment of a save (kill -9, a crash, power lost) leaves every file of Pellora's
// whole, and the next start clears away the temporaries it left.
#include <csignal>
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include "core/discovery/profile_source_store.h"
#include "core/profile/metadata_file.h"
#include "core/profile/metadata_text.h"
#include "tests/support/core_app.h"
#include "tests/support/temp_dir.h"

namespace pellora {
namespace {

namespace fs = std::filesystem;

// Matches the last extension only, so a name such as "x.json.tmp" counts. The iterator's order is
// unspecified, so callers use just the number of names or their absence.
std::vector<std::string> temporaries_in(fs::path const& folder)
{
    std::vector<std::string> names;
    for (auto const& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".tmp")
            names.push_back(entry.path().filename().string());
    }
    return names;
}

TEST(CrashSafety, AThousandKillsDuringSavesLeaveEveryFileWholeAndNoTemporaryAfterTheNextStart)
{
    test::TempDir home;
    auto const data = home / ".local/share/pellora";
    auto const profile = home.mkdir(".local/share/pellora/profiles/p1").string();
    auto const sources_file = data / "profile_sources.json";

    // Two versions of each file, of sizes whose writes take a while.
    ProfileMetadata short_record, long_record;
    short_record.notes = "short";
    long_record.notes = std::string(200'000, 'n');
    ProfileSourceStore few { profile_sources_file(data), { "/a" } }, many { few.file, {} };
    for (int i = 0; i < 3000; ++i)
        many.sources.push_back("/home/someone/profiles/source-folder-with-a-long-name-" + std::to_string(i));
    // Both files must exist before the first fork: with a pause of 0 the child may die before it
    // saves anything, and the reads below would then match neither text.
    ASSERT_TRUE(save_profile_metadata(profile, short_record));
    ASSERT_TRUE(few.save());
    std::string const metadata_texts[]
        = { *metadata_pretty_text(short_record), *metadata_pretty_text(long_record) };
    std::string const sources_texts[]
        = { profile_sources_text(few.sources), profile_sources_text(many.sources) };

    // The fixed seed repeats the same pauses in each run, though the scheduler still moves the
    // exact moment of a kill.
    std::mt19937 random(9);
    std::uniform_int_distribution<int> pause_us(0, 3000);
    int left_behind = 0;
    for (int kill_number = 0; kill_number < 1000; ++kill_number) {
        pid_t const pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Even rounds write the small texts and odd rounds the large ones, so both files keep
            // changing size. The loop has no exit: the child ends by the signal and does not run
            // on into the parent's checks.
            for (unsigned n = 0;; ++n) {
                (void)save_profile_metadata(profile, n % 2 ? long_record : short_record);
                (void)(n % 2 ? many : few).save();
            }
        }
        usleep(static_cast<useconds_t>(pause_us(random)));
        kill(pid, SIGKILL);
        int status = 0;
        // Waiting reaps the child and makes sure that no writer is left while the files are read.
        waitpid(pid, &status, 0);

        auto const metadata = test::read_file(fs::path(profile) / kMetadataFileName);
        auto const sources = test::read_file(sources_file);
        // Either text is right, since the kill may fall before or after a replacement; a mixture
        // or a cut text equals neither. Comparing inside ASSERT_TRUE keeps 200,000 characters out
        // of a failure message.
        ASSERT_TRUE(metadata == metadata_texts[0] || metadata == metadata_texts[1])
            << "after kill " << kill_number;
        ASSERT_TRUE(sources == sources_texts[0] || sources == sources_texts[1])
            << "after kill " << kill_number;
        // Overwritten in each round, so the recorded value is what lay there after the last kill.
        // It depends on timing and is therefore not asserted.
        left_behind = static_cast<int>(temporaries_in(profile).size() + temporaries_in(data).size());
    }
    RecordProperty("temporaries_left_by_the_kills", left_behind);

    test::CoreApp next_start { home.path() };
    EXPECT_TRUE(next_start.call("list_sources"));
    EXPECT_EQ(temporaries_in(profile), std::vector<std::string> {});
    EXPECT_EQ(temporaries_in(data), std::vector<std::string> {});
}

} // namespace
} // namespace pellora

// A program that holds the X clipboard the way desktop programs do, for the window tests: it offers a
// text in the given targets and, with --secret, the hint password managers add to a copy that clipboard
// histories must not keep ("x-kde-passwordManagerHint" holding "secret"), which a one-target tool such as
// xclip cannot offer. It prints "owned" once it holds the clipboard and ends when another program takes
// it over (or when it is ended).
//
//   clipboard_owner [--secret] [--target NAME]... TEXT
//
// Without --target the text is offered as UTF8_STRING and text/plain;charset=utf-8.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtk/gtk.h>

namespace {

constexpr char kSecretHint[] = "x-kde-passwordManagerHint";

struct Offer {
    std::string text;
    std::vector<std::string> targets;
    bool secret = false;
};

void provide(GtkClipboard*, GtkSelectionData* data, guint info, gpointer raw)
{
    auto const& offer = *static_cast<Offer*>(raw);
    std::string const bytes = info == offer.targets.size() ? std::string("secret") : offer.text;
    gtk_selection_data_set(data, gtk_selection_data_get_target(data), 8,
        reinterpret_cast<guchar const*>(bytes.data()), static_cast<gint>(bytes.size()));
}

void lost(GtkClipboard*, gpointer) { gtk_main_quit(); }

} // namespace

int main(int argc, char** argv)
{
    gtk_init(&argc, &argv);
    Offer offer;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--secret") == 0)
            offer.secret = true;
        else if (std::strcmp(argv[i], "--target") == 0 && i + 1 < argc)
            offer.targets.emplace_back(argv[++i]);
        else
            offer.text = argv[i];
    }
    if (offer.targets.empty())
        offer.targets = { "UTF8_STRING", "text/plain;charset=utf-8" };
    std::vector<GtkTargetEntry> entries;
    for (std::size_t i = 0; i < offer.targets.size(); ++i)
        entries.push_back({ offer.targets[i].data(), 0, static_cast<guint>(i) });
    std::string hint = kSecretHint;
    if (offer.secret)
        entries.push_back({ hint.data(), 0, static_cast<guint>(offer.targets.size()) });
    auto* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
    if (!gtk_clipboard_set_with_data(
            clipboard, entries.data(), static_cast<guint>(entries.size()), provide, lost, &offer)) {
        std::fprintf(stderr, "could not take the clipboard\n");
        return 1;
    }
    std::printf("owned\n");
    std::fflush(stdout);
    gtk_main();
    return 0;
}

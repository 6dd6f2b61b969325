/*
 * Checks when Linux counts as having a graphics processor, given a device folder and the value of
 * LIBGL_ALWAYS_SOFTWARE. Both are arguments, so temporary folders with plain files take the place
 * of real devices.
 */
#include "platform/graphics_device.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace pellora::platform {
namespace {

TEST(GraphicsDevice, ARenderNodeMeansAGraphicsProcessorUnlessSoftwareDrawingIsAskedFor)
{
    test::TempDir with_node;
    with_node.write("card0");
    with_node.write("renderD128");
    test::TempDir card_only;
    card_only.write("card0");
    test::TempDir empty;
    struct Case {
        std::filesystem::path devices;
        char const* always_software;
        bool expected;
    };
    // An empty or unknown value such as "maybe" counts like an unset one, and case is ignored in
    // "True". A card0 without a render node is not enough, and a missing folder gives false, not
    // an error.
    Case const cases[] = {
        { with_node.path(), nullptr, true },
        { with_node.path(), "", true },
        { with_node.path(), "0", true },
        { with_node.path(), "False", true },
        { with_node.path(), "maybe", true },
        { with_node.path(), "1", false },
        { with_node.path(), "True", false },
        { with_node.path(), "yes", false },
        { card_only.path(), nullptr, false },
        { empty.path(), nullptr, false },
        { empty / "missing", nullptr, false },
    };
    for (auto const& c : cases) {
        EXPECT_EQ(has_graphics_device_linux(c.devices, c.always_software), c.expected)
            << c.devices << " LIBGL_ALWAYS_SOFTWARE=" << (c.always_software ? c.always_software : "(unset)");
    }
}

} // namespace
} // namespace pellora::platform

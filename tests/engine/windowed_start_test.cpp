// The screenshot hook's variable: <frames>:<path>, anything else asks for nothing.
#include <gtest/gtest.h>

#include "engine/windowed_start.hpp"

namespace windowed_start_test {

namespace {

TEST(windowed_start, screenshot_variable_names_a_frame_count_and_a_path_or_nothing) {
	struct { char const* text; uint32_t frames; char const* path; } const cases[] = {
		{ "30:/tmp/shot.png", 30, "/tmp/shot.png" },
		{ "1:a:b.png", 1, "a:b.png" }, // the path may hold colons
		{ nullptr, 0, "" },
		{ "", 0, "" },
		{ "30", 0, "" },
		{ ":/tmp/x.png", 0, "" },
		{ "30:", 0, "" },
		{ "-5:/tmp/x.png", 0, "" },
		{ "3x:/tmp/x.png", 0, "" },
		{ "99999999999:/tmp/x.png", 0, "" }, // past 32 bits
	};
	for(auto const& c : cases) {
		auto const r = engine::parse_screenshot_request(c.text);
		EXPECT_EQ(r.frames, c.frames) << (c.text ? c.text : "(null)");
		EXPECT_EQ(r.path, c.path) << (c.text ? c.text : "(null)");
	}
}

} // namespace

} // namespace windowed_start_test

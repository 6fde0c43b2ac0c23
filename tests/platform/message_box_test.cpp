// Where messages go: the collecting hook, else standard error while no box may be shown.
#include "platform/message_box.hpp"

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace message_box_test {

namespace {

struct shown {
	std::string caption;
	std::string text;
	bool fatal;
};
std::vector<shown> collected;

void collect(std::string_view caption, std::string_view text, bool fatal) {
	collected.push_back({ std::string(caption), std::string(text), fatal });
}

TEST(message_box, hook_receives_caption_text_and_flag_instead_of_standard_error) {
	collected.clear();
	auto const before = window::set_message_hook(&collect);
	testing::internal::CaptureStderr();
	window::emit_error_message("Unable to create window", true);
	window::emit_error_message("a problem", false);
	window::emit_error_message("OpenGL error", "WGL_EXT_swap_control_tear and WGL_EXT_swap_control not supported", false);
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
	EXPECT_EQ(window::set_message_hook(before), &collect);

	ASSERT_EQ(collected.size(), 3u);
	EXPECT_EQ(collected[0].caption, window::fatal_error_caption);
	EXPECT_EQ(collected[0].text, "Unable to create window");
	EXPECT_TRUE(collected[0].fatal);
	EXPECT_EQ(collected[1].caption, window::error_caption);
	EXPECT_FALSE(collected[1].fatal);
	EXPECT_EQ(collected[2].caption, "OpenGL error");
	EXPECT_EQ(collected[2].text, "WGL_EXT_swap_control_tear and WGL_EXT_swap_control not supported");
}

TEST(message_box, without_a_window_or_when_tests_ask_the_text_goes_to_standard_error_whole) {
	auto const before = window::set_message_hook(nullptr);
	// No window: standard error, whatever the variable says; the NUL inside the text is kept.
	unsetenv("BRAMO_MESSAGE_BOXES");
	testing::internal::CaptureStderr();
	window::emit_error_message("caption", std::string_view("a\0b", 3), true);
	EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string("caption\na\0b\n", 12));

	// A window exists, but the run asked for standard error: no box (it would wait for a click).
	setenv("BRAMO_MESSAGE_BOXES", "stderr", 1);
	window::set_message_window(reinterpret_cast<SDL_Window*>(uintptr_t(0x10)));
	testing::internal::CaptureStderr();
	window::emit_error_message("Unable to register window class\n", true);
	EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(window::fatal_error_caption) + "\nUnable to register window class\n");
	window::set_message_window(nullptr);
	unsetenv("BRAMO_MESSAGE_BOXES");
	window::set_message_hook(before);
}

struct sunk {
	void* context;
	std::string caption;
	std::string text;
};
std::vector<sunk> sunk_messages;

void sink(void* context, std::string_view caption, std::string_view text) {
	sunk_messages.push_back({ context, std::string(caption), std::string(text) });
}

// With a window and boxes wanted, only a fatal message may become a box: every other one goes to
// the sink from whatever thread raised it, or to standard error without a sink, and never waits.
TEST(message_box, messages_that_are_not_fatal_go_to_the_sink_or_standard_error_and_never_wait) {
	auto const before = window::set_message_hook(nullptr);
	unsetenv("BRAMO_MESSAGE_BOXES");
	// Not a real window: a box over it would fail or crash, so any box asked for shows at once.
	window::set_message_window(reinterpret_cast<SDL_Window*>(uintptr_t(0x10)));
	sunk_messages.clear();
	int context = 0;
	window::set_notice_sink(&sink, &context);

	testing::internal::CaptureStderr();
	window::emit_error_message("Shader file assets/shaders/x.glsl could not be opened", false);
	std::thread([] { window::emit_error_message("Network Error", "the host left", false); }).join();
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
	ASSERT_EQ(sunk_messages.size(), 2u);
	EXPECT_EQ(sunk_messages[0].context, &context);
	EXPECT_EQ(sunk_messages[0].caption, window::error_caption);
	EXPECT_EQ(sunk_messages[0].text, "Shader file assets/shaders/x.glsl could not be opened");
	EXPECT_EQ(sunk_messages[1].caption, "Network Error");
	EXPECT_EQ(sunk_messages[1].text, "the host left");

	// Without the sink: standard error, whole, on either thread.
	window::set_notice_sink(nullptr, &context);
	testing::internal::CaptureStderr();
	window::emit_error_message("one", false);
	std::thread([] { window::emit_error_message("Save Error", "two", false); }).join();
	EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(window::error_caption) + "\none\nSave Error\ntwo\n");
	EXPECT_EQ(sunk_messages.size(), 2u);

	window::set_message_window(nullptr);
	window::set_message_hook(before);
}

} // namespace

} // namespace message_box_test

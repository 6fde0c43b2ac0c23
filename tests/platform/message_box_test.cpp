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

TEST(message_box, another_threads_message_waits_for_the_window_threads_step) {
	auto const before = window::set_message_hook(nullptr);
	setenv("BRAMO_MESSAGE_BOXES", "stderr", 1);
	window::set_message_window(reinterpret_cast<SDL_Window*>(uintptr_t(0x10))); // this thread's window
	std::string const first = std::string(window::error_caption) + "\nNetwork Error: one\n";
	std::string const second = "Save Error\ntwo\n";

	// The poster (the game thread, perhaps under its hold) shows nothing and goes on.
	testing::internal::CaptureStderr();
	std::thread poster([] {
		window::emit_error_message("Network Error: one", false);
		window::emit_error_message("Save Error", "two", false);
	});
	poster.join();
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

	// Another thread's step shows nothing either; the window's step shows both, in order, once.
	testing::internal::CaptureStderr();
	std::thread([] { window::show_waiting_messages(); }).join();
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
	testing::internal::CaptureStderr();
	window::show_waiting_messages();
	window::show_waiting_messages();
	EXPECT_EQ(testing::internal::GetCapturedStderr(), first + second);

	// A fatal one is shown by its poster, since the program may end right after it; the window's
	// own messages are shown at once.
	testing::internal::CaptureStderr();
	std::thread([] { window::emit_error_message("refused", true); }).join();
	window::emit_error_message("Save Error", "two", false);
	EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(window::fatal_error_caption) + "\nrefused\n" + second);

	// Closing the window shows what still waits.
	std::thread([] { window::emit_error_message("Network Error: one", false); }).join();
	testing::internal::CaptureStderr();
	window::set_message_window(nullptr);
	EXPECT_EQ(testing::internal::GetCapturedStderr(), first);
	unsetenv("BRAMO_MESSAGE_BOXES");
	window::set_message_hook(before);
}

} // namespace

} // namespace message_box_test

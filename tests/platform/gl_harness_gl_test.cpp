// The harness itself: the context is the program's, and what is drawn into a framebuffer reads back
// where it was drawn.
#include "tests/support/gl_harness.hpp"

namespace gl_harness_gl_test {

TEST(gl_harness, context_is_4_5_core_and_a_scissored_clear_reads_back_in_place) {
	GL_TEST_REQUIRE_CONTEXT();
	GLint major = 0, minor = 0, profile = 0;
	glGetIntegerv(GL_MAJOR_VERSION, &major);
	glGetIntegerv(GL_MINOR_VERSION, &minor);
	glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
	EXPECT_GE(major * 10 + minor, 45);
	EXPECT_TRUE(profile & GL_CONTEXT_CORE_PROFILE_BIT);

	gltest::framebuffer target(32, 16);
	glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
	glClear(GL_COLOR_BUFFER_BIT);
	// The top-left quarter in red: GL counts y from the bottom, the probes from the top.
	glEnable(GL_SCISSOR_TEST);
	glScissor(0, 8, 16, 8);
	glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
	glClear(GL_COLOR_BUFFER_BIT);
	glDisable(GL_SCISSOR_TEST);
	EXPECT_TRUE(gltest::near(target.pixel(2, 2), { 255, 0, 0, 255 }));
	EXPECT_TRUE(gltest::near(target.pixel(20, 2), { 0, 0, 255, 255 }));
	EXPECT_TRUE(gltest::near(target.pixel(2, 12), { 0, 0, 255, 255 }));
	auto const rows = target.read();
	ASSERT_EQ(rows.size(), 32u * 16u * 4u);
	EXPECT_EQ(rows[0], 255);
	EXPECT_EQ(rows[2], 0);
	EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

} // namespace gl_harness_gl_test

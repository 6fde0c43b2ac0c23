// The window's own framebuffer around a frame.
#include "graphics/window_frame.hpp"

#include <GL/glew.h>

#include <cstring>

namespace ogl {

void clear_window(int32_t width, int32_t height, std::array<float, 3> colour) {
	glBindFramebuffer(GL_FRAMEBUFFER, 0);
	glViewport(0, 0, width, height);
	glClearColor(colour[0], colour[1], colour[2], 1.0f);
	// The clear ignores the viewport but obeys the scissor box and write masks in force at the
	// call.
	glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void end_interface_pass() {
	glDisable(GL_BLEND);
}

std::vector<uint8_t> read_back_buffer(int32_t width, int32_t height) {
	if(width <= 0 || height <= 0)
		return {};
	// Four bytes a pixel make each row a multiple of 4, so GL's default pack alignment adds no
	// padding and rows lie exactly this far apart.
	size_t const row = size_t(width) * 4;
	std::vector<uint8_t> pixels(row * size_t(height));
	glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
	glReadBuffer(GL_BACK);
	glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
	std::vector<uint8_t> top_down(pixels.size());
	// With height 3, GL rows 2, 1 and 0 become rows 0, 1 and 2.
	for(int32_t y = 0; y < height; ++y)
		std::memcpy(top_down.data() + size_t(y) * row, pixels.data() + size_t(height - 1 - y) * row, row);
	return top_down;
}

} // namespace ogl

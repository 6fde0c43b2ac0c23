#include "mapview/map_gl.hpp"

#include <GL/glew.h>

#include "core/state.hpp"

namespace map {

void load_map(sys::state&) {
}

void release(display_data&) {
}

void upload_province_texture(uint32_t texture, uint32_t const* colors, size_t count, uint32_t layer_count) {
	GLsizei const rows = GLsizei(count / 256);
	if(layer_count <= 1) {
		glBindTexture(GL_TEXTURE_2D, texture);
		if(rows > 0)
			glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 256, rows, GL_RGBA, GL_UNSIGNED_BYTE, colors);
		if(count % 256 != 0)
			glTexSubImage2D(GL_TEXTURE_2D, 0, 0, rows, GLsizei(count % 256), 1, GL_RGBA, GL_UNSIGNED_BYTE,
					colors + size_t(rows) * 256);
	} else {
		glBindTexture(GL_TEXTURE_2D_ARRAY, texture);
		GLsizei const layer_rows = rows / GLsizei(layer_count);
		for(uint32_t i = 0; i < layer_count; ++i)
			glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, GLint(i), 256, layer_rows, 1, GL_RGBA, GL_UNSIGNED_BYTE,
					colors + size_t(i) * (count / layer_count));
	}
	glBindTexture(GL_TEXTURE_2D, 0);
	glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
}

} // namespace map

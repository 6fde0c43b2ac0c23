// The interface quads: a unit-square corner placed into d_rect (interface pixels, y downwards).
layout (location = 0) in vec2 vertex_position;
layout (location = 1) in vec2 v_tex_coord;

out vec2 tex_coord;

uniform float screen_width;
uniform float screen_height;
uniform vec4 d_rect;

void main() {
	vec2 p = d_rect.xy + vertex_position * d_rect.zw;
	gl_Position = vec4(-1.0 + 2.0 * p.x / screen_width, 1.0 - 2.0 * p.y / screen_height, 0.0, 1.0);
	tex_coord = v_tex_coord;
}

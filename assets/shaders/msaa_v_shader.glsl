// The post-process quad: clip-space positions with their texture coordinates.
layout (location = 0) in vec2 vertex_position;
layout (location = 1) in vec2 v_tex_coord;

out vec2 tex_coord;

void main() {
	gl_Position = vec4(vertex_position, 0.0, 1.0);
	tex_coord = v_tex_coord;
}

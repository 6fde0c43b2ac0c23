// Marker quads on the map: positions in map fractions with their texture coordinates.
layout (location = 0) in vec2 vertex_position;
layout (location = 1) in vec2 v_tex_coord;

out vec2 tex_coord;

vec4 calc_gl_position(in vec3 world_pos);

void main() {
	gl_Position = calc_gl_position(vec3(vertex_position.x, 0.0, vertex_position.y));
	tex_coord = v_tex_coord;
}

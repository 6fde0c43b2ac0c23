// The map surface: a grid of map fractions (y up from the map's bottom row), placed by the projection.
layout (location = 0) in vec2 vertex_position;

out vec2 tex_coord;

vec4 calc_gl_position(in vec3 world_pos);

void main() {
	gl_Position = calc_gl_position(vec3(vertex_position.x, 0.0, vertex_position.y));
	tex_coord = vertex_position;
}

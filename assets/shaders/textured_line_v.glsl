// Rivers and railroads: a ribbon `width` wide (a fraction of the map's height) along the side normal
// (map pixels), textured across by the side and along by the distance.
layout (location = 0) in vec2 vertex_position;
layout (location = 1) in vec2 normal;
layout (location = 2) in float side;
layout (location = 3) in float distance;

out vec2 tex_coord;
out vec2 map_coord;

uniform float width;
uniform vec2 map_size;

vec4 calc_gl_position(in vec3 world_pos);

void main() {
	vec2 p = vertex_position + width * vec2(normal.x * map_size.y / max(map_size.x, 1.0), normal.y);
	gl_Position = calc_gl_position(vec3(p.x, 0.0, p.y));
	tex_coord = vec2(side, distance * 8.0);
	map_coord = vertex_position;
}

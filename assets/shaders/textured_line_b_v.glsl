// Borders and coasts: each vertex carries its neighbours along the strip; the ribbon's side is the
// normal of their difference in map pixels, `width` (a fraction of the map's height) out. The two
// vertices of a pair hold the neighbours in opposite orders, so they go to opposite sides. The
// texture runs along the strip by the distance, moved by time.
layout (location = 0) in vec2 vertex_position;
layout (location = 1) in vec2 previous_point;
layout (location = 2) in vec2 next_point;
layout (location = 3) in float side;
layout (location = 4) in float distance;

out vec2 tex_coord;

uniform float width;
uniform float time;
uniform vec2 map_size;

vec4 calc_gl_position(in vec3 world_pos);

void main() {
	vec2 d = next_point - previous_point;
	// Neighbours may sit across the seam, and their 16-bit form wraps: the shortest way round.
	d.x -= ceil(d.x - 0.5);
	vec2 pixels = d * map_size;
	vec2 n = vec2(0.0);
	if(dot(pixels, pixels) > 1e-12) {
		vec2 t = normalize(pixels);
		n = vec2(-t.y, t.x);
	}
	vec2 p = vertex_position + width * vec2(n.x * map_size.y / max(map_size.x, 1.0), n.y);
	gl_Position = calc_gl_position(vec3(p.x, 0.0, p.y));
	tex_coord = vec2(side, distance + time);
}

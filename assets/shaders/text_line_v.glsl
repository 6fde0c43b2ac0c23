// Label glyph quads: the quad's anchor in map fractions, spread from its corner along the baseline
// direction (map pixels) by the glyph size (a fraction of twice the map's width).
layout (location = 0) in vec2 vertex_position;
layout (location = 1) in vec2 corner;
layout (location = 2) in vec2 direction;
layout (location = 3) in vec2 v_tex_coord;
layout (location = 4) in float size;

out vec2 tex_coord;

uniform vec2 map_size;

vec4 calc_gl_position(in vec3 world_pos);

void main() {
	vec2 up = vec2(-direction.y, direction.x);
	vec2 offset_pixels = size * map_size.x * (corner.x * direction + corner.y * up);
	vec2 p = vertex_position + offset_pixels / max(map_size, vec2(1.0));
	gl_Position = calc_gl_position(vec3(p.x, 0.0, p.y));
	tex_coord = v_tex_coord;
}

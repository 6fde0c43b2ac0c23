// Unit movement arrows: a ribbon border_width wide (a fraction of the map's height) on each side of
// the path. The head pair (kind 192) is twice as wide and pushed forward; the untravelled part
// (kind 0) is dimmer than the travelled one.
layout (location = 0) in vec2 vertex_position;
layout (location = 1) in vec2 normal;
layout (location = 2) in vec2 direction;
layout (location = 3) in vec2 v_tex_coord;
layout (location = 4) in float kind;

out vec2 tex_coord;
out float brightness;
out float head;

uniform float border_width;
uniform vec2 map_size;

vec4 calc_gl_position(in vec3 world_pos);

void main() {
	float k = kind * 255.0;
	bool is_head = k > 191.5;
	// Directions are in map pixels: a width across them is scaled back into map fractions.
	vec2 pixel_scale = vec2(map_size.y / max(map_size.x, 1.0), 1.0);
	vec2 p = vertex_position + border_width * (is_head ? 2.0 : 1.0) * normal * pixel_scale;
	if(is_head)
		p -= 4.0 * border_width * direction * pixel_scale;
	gl_Position = calc_gl_position(vec3(p.x, 0.0, p.y));
	tex_coord = v_tex_coord;
	brightness = k < 1.0 ? 0.55 : 1.0;
	head = is_head ? 1.0 : 0.0;
}

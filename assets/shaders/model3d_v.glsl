// Unit and building models: vertices in map pixels, moved by up to four bones (ids 0 to 99), turned
// to the facing about the map's vertical and placed at model_offset (map pixels). Height goes toward
// the viewer: negative in the flat view, positive on the globe.
layout (location = 0) in vec3 vertex_position;
layout (location = 1) in vec2 normal;
layout (location = 2) in vec2 v_tex_coord;
layout (location = 3) in ivec4 bone_ids;
layout (location = 4) in vec4 bone_weights;

out vec2 tex_coord;

uniform mat4 bones_matrices[100];
uniform vec2 model_offset;
uniform float target_facing;
uniform vec2 map_size;
uniform float time;
uniform uint subroutines_index;

vec4 calc_gl_position(in vec3 world_pos);

void main() {
	vec3 p = vec3(0.0);
	bool weighted = false;
	for(int i = 0; i < 4; ++i) {
		int b = bone_ids[i];
		if(b >= 0 && b < 100 && bone_weights[i] != 0.0) {
			p += bone_weights[i] * (bones_matrices[b] * vec4(vertex_position, 1.0)).xyz;
			weighted = true;
		}
	}
	if(!weighted)
		p = vertex_position;
	float phi = -target_facing;
	vec2 placed = model_offset + vec2(p.x * cos(phi) + p.z * sin(phi), p.x * sin(phi) - p.z * cos(phi));
	vec2 size = max(map_size, vec2(1.0));
	float height = (subroutines_index == 1u ? -p.y : p.y) / size.x;
	gl_Position = calc_gl_position(vec3(placed.x / size.x, height, placed.y / size.y));
	// Texture coordinates are stored at a quarter, so that up to 4 fits.
	tex_coord = v_tex_coord * 4.0 + vec2(0.0, time);
}

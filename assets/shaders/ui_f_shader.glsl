// The interface's fragments: subroutines_index.y says how the texture is sampled, .x how the colour
// is then treated; gamma is applied last.
in vec2 tex_coord;
out vec4 frag_color;

uniform sampler2D texture_sampler;
uniform sampler2D secondary_texture_sampler;
uniform vec4 d_rect;
uniform float border_size;
uniform vec3 inner_color;
uniform vec4 subrect;
uniform uvec2 subroutines_index;

vec4 gamma_correct(vec4 colour);

// Shaped text: a distance field, inside above 0.5, edges smoothed over border_size.
vec4 font_glyph() {
	float d = texture(texture_sampler, tex_coord).r;
	return vec4(inner_color, smoothstep(0.5 - border_size, 0.5 + border_size, d));
}

// One axis of a nine-slice: border texels 1:1 at both ends, the middle stretched.
float nine_slice_axis(float t, float quad_size, float texture_size) {
	float b = min(border_size, min(quad_size, texture_size) * 0.5);
	float p = t * quad_size;
	float texel;
	if(p < b) {
		texel = p;
	} else if(p > quad_size - b) {
		texel = texture_size - (quad_size - p);
	} else {
		texel = b + (p - b) / max(quad_size - 2.0 * b, 0.0001) * (texture_size - 2.0 * b);
	}
	return texel / texture_size;
}

vec4 bordered() {
	// The quad's size along the texture's axes: a quarter turn runs u along the screen's y.
	bool u_along_x = abs(dFdx(tex_coord.x)) >= abs(dFdy(tex_coord.x));
	vec2 quad_size = u_along_x ? d_rect.zw : d_rect.wz;
	vec2 texture_size = vec2(textureSize(texture_sampler, 0));
	return texture(texture_sampler, vec2(nine_slice_axis(tex_coord.x, quad_size.x, texture_size.x),
			nine_slice_axis(tex_coord.y, quad_size.y, texture_size.y)));
}

// 200 slices from the left of the centre, clockwise on the screen; clear outside the disc.
vec4 piechart() {
	vec2 d = tex_coord - vec2(0.5);
	if(dot(d, d) > 0.25)
		return vec4(0.0);
	float angle = atan(-d.y, -d.x);
	if(angle < 0.0)
		angle += 2.0 * PI;
	float slice = min(floor(angle * 200.0 / (2.0 * PI)), 199.0);
	return vec4(texture(texture_sampler, vec2((slice + 0.5) / 200.0, 0.5)).rgb, 1.0);
}

vec4 sampled(uint how) {
	switch(how) {
	case 1u:
		return font_glyph();
	case 2u:
		return texture(texture_sampler, tex_coord);
	case 5u: // frame inner_color.x of width inner_color.y
		return texture(texture_sampler, vec2(inner_color.x + tex_coord.x * inner_color.y, tex_coord.y));
	case 6u: {
		vec4 c = texture(texture_sampler, tex_coord);
		return vec4(c.rgb, c.a * texture(secondary_texture_sampler, tex_coord).a);
	}
	case 7u:
		return bordered();
	case 8u: // progress in border_size: the filled texture up to it, the empty one beyond
		return tex_coord.x <= border_size ? texture(texture_sampler, tex_coord)
				: texture(secondary_texture_sampler, tex_coord);
	case 10u: // the same along y, filled from the bottom
		return 1.0 - tex_coord.y <= border_size ? texture(texture_sampler, tex_coord)
				: texture(secondary_texture_sampler, tex_coord);
	case 9u:
		return piechart();
	case 11u:
	case 17u:
		return vec4(inner_color, 1.0);
	case 15u: {
		vec4 c = texture(texture_sampler, vec2(subrect.x + tex_coord.x * subrect.y, subrect.z + tex_coord.y * subrect.w));
		return vec4(inner_color, c.a);
	}
	default:
		return texture(texture_sampler, tex_coord);
	}
}

vec3 greyed(vec3 c) {
	return vec3(dot(c, vec3(0.299, 0.587, 0.114)) * 0.7);
}

vec3 highlighted(vec3 c) {
	return mix(c, vec3(1.0), 0.25);
}

vec4 treated(vec4 c, uint how) {
	switch(how) {
	case 3u:
		return vec4(greyed(c.rgb), c.a);
	case 13u:
		return vec4(highlighted(c.rgb), c.a);
	case 14u:
		return vec4(highlighted(greyed(c.rgb)), c.a);
	case 12u:
		return vec4(c.rgb * inner_color, c.a);
	case 16u:
		return vec4(c.rgb * subrect.rgb, c.a);
	default:
		return c;
	}
}

void main() {
	frag_color = gamma_correct(treated(sampled(subroutines_index.y), subroutines_index.x));
}

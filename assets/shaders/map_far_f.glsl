// The map surface from afar: each province in its map-mode colours (primary and secondary mixed by
// the stripes), shaded by the overlay, the political colour map and the terrain sheet's relief, plus
// the province highlight. Water is drawn the same way, darker.
in vec2 tex_coord;
out vec4 frag_color;

uniform sampler2D provinces_texture_sampler;
uniform sampler2D terrain_texture_sampler;
uniform sampler2DArray terrainsheet_texture_sampler;
uniform sampler2D overlay;
uniform sampler2DArray province_color;
uniform sampler2D colormap_political;
uniform sampler2D province_highlight;
uniform sampler2D stripes_texture;
uniform vec2 map_size;

vec4 gamma_correct(vec4 colour);

// The map pixel under a map position: columns wrap, rows are clamped.
ivec2 map_pixel(vec2 position, ivec2 size) {
	ivec2 p = ivec2(floor(position * vec2(size)));
	p.x = ((p.x % size.x) + size.x) % size.x;
	p.y = clamp(p.y, 0, size.y - 1);
	return p;
}

// The texel of a province in the per-province textures: 256 provinces per row.
ivec2 province_texel(ivec2 pixel) {
	vec2 ids = texelFetch(provinces_texture_sampler, pixel, 0).rg;
	int id = int(round(ids.r * 255.0)) + 256 * int(round(ids.g * 255.0));
	return ivec2(id & 255, id >> 8);
}

void main() {
	ivec2 size = max(ivec2(map_size), ivec2(1));
	ivec2 pixel = map_pixel(tex_coord, size);
	ivec2 province = province_texel(pixel);
	vec2 map_pixels = tex_coord * vec2(size);

	vec3 primary = texelFetch(province_color, ivec3(province, 0), 0).rgb;
	vec3 secondary = texelFetch(province_color, ivec3(province, 1), 0).rgb;
	float stripe = texture(stripes_texture, map_pixels / 8.0).r;
	vec3 colour = mix(primary, secondary, stripe);
	// The colour maps and the overlay are mid-grey where they change nothing.
	colour *= 2.0 * texture(colormap_political, tex_coord).rgb;
	colour *= 2.0 * texture(overlay, map_pixels / 64.0).rgb;

	// The terrain's texture as relief: its brightness against the tile's mean (its smallest level),
	// so a plain tile changes nothing.
	int terrain = int(round(texelFetch(terrain_texture_sampler, pixel, 0).r * 255.0));
	vec3 at = vec3(map_pixels / 16.0, float(min(terrain, 63)));
	vec3 luma = vec3(0.299, 0.587, 0.114);
	float detail = dot(texture(terrainsheet_texture_sampler, at).rgb, luma);
	float mean = dot(textureLod(terrainsheet_texture_sampler, at, 16.0).rgb, luma);
	colour *= mix(1.0, mean > 0.0 ? detail / mean : 1.0, 0.25);
	if(terrain == 255)
		colour *= 0.6;

	colour += texelFetch(province_highlight, province, 0).rgb;
	frag_color = gamma_correct(vec4(max(colour, vec3(0.0)), 1.0));
}

// The map surface up close: land from the terrain sheet's tile of each pixel's terrain, tinted by the
// terrain colour map and the overlay; water from the water colour map with ripples that move with
// time. Outside the terrain mode (subroutines_index_2 = 1) the land takes 60 % of the province's
// map-mode colour. Then the province highlight is added and the fog of war darkens unseen provinces.
// A pixel that is the odd corner of a 2 x 2 block has that corner cut off diagonally: the corner
// shows its horizontal neighbour, which belongs to the rest of the block.
in vec2 tex_coord;
out vec4 frag_color;

uniform sampler2D provinces_texture_sampler;
uniform sampler2D terrain_texture_sampler;
uniform sampler2DArray terrainsheet_texture_sampler;
uniform sampler2D water_normal;
uniform sampler2D colormap_water;
uniform sampler2D colormap_terrain;
uniform sampler2D overlay;
uniform sampler2DArray province_color;
uniform sampler2D colormap_political;
uniform sampler2D province_highlight;
uniform sampler2D stripes_texture;
uniform sampler2D province_fow;
uniform usampler2D diag_border_identifier;
uniform uint subroutines_index_2;
uniform float time;

vec4 gamma_correct(vec4 colour);

ivec2 province_texel(ivec2 pixel) {
	vec2 ids = texelFetch(provinces_texture_sampler, pixel, 0).rg;
	int id = int(round(ids.r * 255.0)) + 256 * int(round(ids.g * 255.0));
	return ivec2(id & 255, id >> 8);
}

void main() {
	ivec2 size = max(textureSize(provinces_texture_sampler, 0), ivec2(1));
	vec2 map_pixels = tex_coord * vec2(size);
	ivec2 pixel = ivec2(floor(map_pixels));
	pixel.x = ((pixel.x % size.x) + size.x) % size.x;
	pixel.y = clamp(pixel.y, 0, size.y - 1);

	// Bits 1, 4, 16, 64: the block lies below left, below right, above left, above right (rows grow
	// upwards here), seen from this pixel.
	vec2 f = fract(map_pixels);
	uint corners = texelFetch(diag_border_identifier, pixel, 0).r;
	ivec2 source = pixel;
	if((corners & 1u) != 0u && f.x + f.y < 0.5)
		source.x -= 1;
	else if((corners & 4u) != 0u && (1.0 - f.x) + f.y < 0.5)
		source.x += 1;
	else if((corners & 16u) != 0u && f.x + (1.0 - f.y) < 0.5)
		source.x -= 1;
	else if((corners & 64u) != 0u && (1.0 - f.x) + (1.0 - f.y) < 0.5)
		source.x += 1;
	source.x = (source.x + size.x) % size.x;

	ivec2 province = province_texel(source);
	int terrain = int(round(texelFetch(terrain_texture_sampler, source, 0).r * 255.0));

	vec3 colour;
	if(terrain == 255) {
		vec2 a = texture(water_normal, map_pixels / 32.0 + vec2(time * 0.02, time * 0.013)).rg * 2.0 - 1.0;
		vec2 b = texture(water_normal, map_pixels / 47.0 - vec2(time * 0.011, time * 0.017)).rg * 2.0 - 1.0;
		float ripple = 0.06 * (a.x + a.y + b.x - b.y);
		colour = texture(colormap_water, tex_coord).rgb + vec3(ripple);
	} else {
		vec3 tile = texture(terrainsheet_texture_sampler, vec3(map_pixels / 16.0, float(min(terrain, 63)))).rgb;
		// The colour maps and the overlay are mid-grey where they change nothing.
		colour = tile * 2.0 * texture(colormap_terrain, tex_coord).rgb;
		colour *= 2.0 * texture(overlay, map_pixels / 64.0).rgb;
		if(subroutines_index_2 == 1u) {
			vec3 primary = texelFetch(province_color, ivec3(province, 0), 0).rgb;
			vec3 secondary = texelFetch(province_color, ivec3(province, 1), 0).rgb;
			float stripe = texture(stripes_texture, map_pixels / 8.0).r;
			vec3 political = mix(primary, secondary, stripe) * 2.0 * texture(colormap_political, tex_coord).rgb;
			colour = mix(colour, political, 0.6);
		}
	}
	colour += texelFetch(province_highlight, province, 0).rgb;
	colour *= texelFetch(province_fow, province, 0).rgb;
	frag_color = gamma_correct(vec4(max(colour, vec3(0.0)), 1.0));
}

// The map folder: province definitions, default.map, adjacencies, states, continents, climates,
// terrain, the three bitmaps, the map's textures and the nations' flags.
#include <algorithm>
#include <array>
#include <cstring>

#include "worldgen/world.hpp"

namespace worldgen {

namespace {

// The position of a name is the terrain number a province carries, so mountain is 4. The ridge
// test, the bodies in terrain.txt and the palette indices of terrain.bmp all depend on this order.
constexpr std::string_view terrain_names[] = {"plains", "farmlands", "forest", "hills", "mountain", "desert", "marsh", "tundra"};

// Shifts the low byte out first, so the files come out little-endian whatever machine writes them.
void put_u32(std::string& s, uint32_t v) {
	for(int i = 0; i < 4; ++i)
		s.push_back(char((v >> (8 * i)) & 0xFF));
}
void put_u16(std::string& s, uint16_t v) {
	s.push_back(char(v & 0xFF));
	s.push_back(char(v >> 8));
}

// File and information headers of an uncompressed bitmap; rows need no padding (width % 4 == 0).
std::string bmp_header(int32_t width, int32_t height, uint16_t bits, uint32_t palette_entries) {
	// The palette stands between the headers and the pixels: a 24-bit image without one starts its
	// pixels at byte 54, an 8-bit one with 256 entries at 54 + 1024 = 1078.
	uint32_t const data_offset = 14 + 40 + palette_entries * 4;
	uint32_t const data_size = uint32_t(width) * uint32_t(height) * (bits / 8);
	std::string s;
	s += "BM";
	put_u32(s, data_offset + data_size);
	put_u32(s, 0);
	put_u32(s, data_offset);
	put_u32(s, 40);
	put_u32(s, uint32_t(width));
	// A positive height declares the rows stored from the bottom up, which is why the callers of
	// this header append their last row first.
	put_u32(s, uint32_t(height));
	put_u16(s, 1);
	put_u16(s, bits);
	put_u32(s, 0);
	put_u32(s, data_size);
	put_u32(s, 2835);
	put_u32(s, 2835);
	put_u32(s, palette_entries);
	put_u32(s, 0);
	return s;
}

// An 8-bit bitmap of the indices (rows from the top) with a grey palette.
std::string indexed_bmp(int32_t width, int32_t height, std::vector<uint8_t> const& index) {
	std::string s = bmp_header(width, height, 8, 256);
	for(uint32_t i = 0; i < 256; ++i)
		put_u32(s, i | i << 8 | i << 16);
	// The index must hold width x height entries. The test lowers y before the body runs, so the
	// rows go from height - 1 down to 0.
	for(int32_t y = height; y-- > 0;)
		s.append(reinterpret_cast<char const*>(index.data()) + size_t(y) * size_t(width), size_t(width));
	return s;
}

// An uncompressed 32-bit DDS of one level and one colour.
std::string argb_dds(uint32_t width, uint32_t height, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
	std::string s = "DDS ";
	// The DDS header wants the height before the width, then the bytes of one row. With the 44
	// zero bytes and the 13 values after them, the pixels start at byte 128.
	for(uint32_t v : {124u, 0x100Fu, height, width, width * 4, 0u, 1u})
		put_u32(s, v);
	s.append(44, '\0');
	for(uint32_t v : {32u, 0x41u, 0u, 32u, 0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u, 0x1000u, 0u, 0u, 0u, 0u})
		put_u32(s, v);
	// The masks above put red in bits 16 to 23 of a little-endian word, so each pixel's bytes must
	// run blue, green, red, alpha.
	for(uint32_t i = 0; i < width * height; ++i)
		s += {char(b), char(g), char(r), char(a)};
	return s;
}

// An uncompressed 32-bit TGA with rows from the top, of the colour that `at` gives each pixel.
template<typename F>
std::string rgba_tga(uint16_t width, uint16_t height, F&& at) {
	// Written as a list of characters because a string literal would end at its first zero. The
	// type 2 is uncompressed true colour. These 12 bytes, the two sizes and the two bytes after
	// them make up the 18-byte header.
	std::string s = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
	put_u16(s, width);
	put_u16(s, height);
	// 32 bits a pixel, then the descriptor: 0x20 puts the first row at the top, so the loop below
	// need not run backwards, and 8 is the number of alpha bits.
	s += {char(32), char(0x28)};
	for(uint16_t y = 0; y < height; ++y) {
		for(uint16_t x = 0; x < width; ++x) {
			auto const c = at(x, y);
			s += {char(c[2]), char(c[1]), char(c[0]), char(c[3])};
		}
	}
	return s;
}

} // namespace

// The map's textures: small mid-grey colour maps, overlay, stripes and sea normals, and a terrain
// sheet of 8 x 8 tiles in colours of their own.
void write_map_textures(file_set& out) {
	for(std::string_view name : {"sea_normal", "colormap_water", "colormap", "colormap_political", "map_overlay_tile", "stripes"})
		out["map/terrain/" + std::string(name) + ".dds"] = argb_dds(4, 4, 128, 128, 128, 255);
	out["map/terrain/texturesheet.tga"] = rgba_tga(64, 64, [](uint16_t x, uint16_t y) {
		// Red follows the tile's column and green its row: pixel (20, 60) is in column 2, row 7
		// and gets red 80, green 240. 240 is also the highest value reached, so nothing overflows
		// the byte.
		return std::array<uint8_t, 4>{uint8_t(32 * (x / 8) + 16), uint8_t(32 * (y / 8) + 16), 100, 255};
	});
}

// Every nation's flag and the rebels': gfx/flags/TAG.tga and the same image for each flag type of
// the governments. A tricolour in the country's colour with a light band between (a dark one on a
// light colour), standing or lying by the tag. Nothing is drawn from the generator, so the rest of
// the world does not change with the flags.
void write_flag_images(world const& w, file_set& out) {
	constexpr uint16_t width = 18;
	constexpr uint16_t height = 12;
	auto const write = [&out](std::string const& tag, rgb c) {
		// The weights add up to 1000, so the brightness is compared with 128 without a division:
		// (200, 50, 50) gives 94850, below 128000, and gets the light band.
		bool const dark = 299 * c.r + 587 * c.g + 114 * c.b < 128 * 1000;
		std::array<uint8_t, 4> const outer{c.r, c.g, c.b, 255};
		std::array<uint8_t, 4> const band = dark ? std::array<uint8_t, 4>{235, 230, 215, 255} : std::array<uint8_t, 4>{30, 30, 35, 255};
		// The parity of the tag's first three characters picks the direction, so a tag must have
		// at least three. REB adds up to 217, which is odd, and its bands lie.
		bool const standing = (uint32_t(uint8_t(tag[0])) + uint8_t(tag[1]) + uint8_t(tag[2])) % 2 == 0;
		auto const image = rgba_tga(width, height, [&](uint16_t x, uint16_t y) {
			bool const middle = standing ? (x >= width / 3 && x < 2 * width / 3) : (y >= height / 3 && y < 2 * height / 3);
			return middle ? band : outer;
		});
		out["gfx/flags/" + tag + ".tga"] = image;
		for(auto const type : government_flag_types)
			out["gfx/flags/" + tag + "_" + std::string(type) + ".tga"] = image;
	};
	for(auto const& n : w.nations)
		write(n.tag, n.colour);
	write("REB", rebel_colour);
}

// Each file is built as text from the world alone, with no random draws. The code relies on
// province number n standing at index n - 1 and on the land provinces filling the first land_count
// places.
void write_map_files(world const& w, file_set& out) {
	std::string def = "province;red;green;blue;name;x\r\n";
	for(auto const& p : w.provinces)
		def += std::to_string(p.number) + ";" + std::to_string(p.colour.r) + ";" + std::to_string(p.colour.g) + ";" +
			std::to_string(p.colour.b) + ";" + p.name + ";x\r\n";
	out["map/definition.csv"] = def;

	std::string map = "# Map description: land provinces first, the seas after them.\n";
	// One more than the count, since the numbers start at 1: 300 provinces give 301.
	map += "max_provinces = " + std::to_string(w.provinces.size() + 1) + "\nsea_starts = {";
	for(size_t i = w.land_count; i < w.provinces.size(); ++i)
		map += ((i - w.land_count) % 20 == 0 ? "\n\t" : " ") + std::to_string(w.provinces[i].number);
	map += "\n}\n\ndefinitions = \"definition.csv\"\nprovinces = \"provinces.bmp\"\npositions = \"positions.txt\"\n"
		"terrain = \"terrain.bmp\"\nrivers = \"rivers.bmp\"\nterrain_definition = \"terrain.txt\"\n"
		"tree_definition = \"trees.txt\"\ncontinent = \"continent.txt\"\nadjacencies = \"adjacencies.csv\"\n"
		"region = \"region.txt\"\nregion_sea = \"region_sea.txt\"\nprovince_flag_sprite = \"province_flag_sprites\"\n\n"
		"border_heights = {\n\t500\n\t800\n\t1100\n}\nterrain_sheet_heights = {\n\t500\n}\nborder_cutoff = 1100.0\n";
	out["map/default.map"] = map;

	// Straits over a sea between two land provinces that do not touch, ridges between mountains,
	// and one canal through a land province between two seas.
	std::string adj = "From;To;Type;Through;Data;Comment\r\n";
	// The binary search needs each province's neighbours in ascending order; unsorted ones would
	// make touching provinces look apart.
	auto touches = [&](uint32_t a, uint32_t b) {
		auto const& n = w.provinces[a - 1].neighbours;
		return std::binary_search(n.begin(), n.end(), b);
	};
	uint32_t straits = 0;
	// One strait for every 60 provinces, so 600 ask for 10, and never fewer than 2 asked for. The
	// loop looks at every third sea only and may end with fewer.
	uint32_t const wanted_straits = std::max<uint32_t>(2, uint32_t(w.provinces.size() / 60));
	for(size_t i = w.land_count; i < w.provinces.size() && straits < wanted_straits; i += 3) {
		auto const& s = w.provinces[i];
		std::vector<uint32_t> land;
		for(auto n : s.neighbours)
			if(!w.provinces[n - 1].sea)
				land.push_back(n);
		// Only the first and last land neighbours are tried, the lowest and highest numbers in the
		// sorted list. The size test keeps a sea with a single land neighbour from joining that
		// province to itself.
		if(land.size() >= 2 && !touches(land.front(), land.back())) {
			adj += std::to_string(land.front()) + ";" + std::to_string(land.back()) + ";sea;" + std::to_string(s.number) +
				";0;" + w.provinces[land.front() - 1].name + " - " + w.provinces[land.back() - 1].name + " crossing\r\n";
			++straits;
		}
	}
	uint32_t ridges = 0;
	for(uint32_t i = 0; i < w.land_count && ridges < straits; ++i) {
		auto const& p = w.provinces[i];
		if(p.terrain != 4)
			continue;
		// Taking only neighbours with a higher number finds a pair once, from its lower end. The
		// break then allows one ridge for each such lower end, though a province may still be the
		// higher end of several.
		for(auto n : p.neighbours)
			if(n > p.number && !w.provinces[n - 1].sea && w.provinces[n - 1].terrain == 4) {
				adj += std::to_string(p.number) + ";" + std::to_string(n) + ";impassable;0;0;ridge\r\n";
				++ridges;
				break;
			}
	}
	for(uint32_t i = 0; i < w.land_count; ++i) {
		auto const& p = w.provinces[i];
		std::vector<uint32_t> seas;
		for(auto n : p.neighbours)
			if(w.provinces[n - 1].sea)
				seas.push_back(n);
		// The first land province between two seas that do not touch becomes the canal, and the
		// break below stops the search there; a map without such a province gets none.
		if(seas.size() >= 2 && !touches(seas.front(), seas.back())) {
			adj += std::to_string(seas.front()) + ";" + std::to_string(seas.back()) + ";canal;" + std::to_string(p.number) +
				";1;" + p.name + " canal\r\n";
			break;
		}
	}
	adj += "-1;-1;;-1;-1;\r\n";
	out["map/adjacencies.csv"] = adj;

	std::string region = "# States: clusters of land provinces.\n";
	for(auto const& s : w.states) {
		region += s.name + " = {";
		for(auto p : s.provinces)
			region += " " + std::to_string(p);
		region += " }\n";
	}
	out["map/region.txt"] = region;

	std::string continent = "# Continents: bands of the map from west to east.\n";
	for(size_t c = 0; c < w.continents.size(); ++c) {
		continent += w.continents[c] + " = {\n\tprovinces = {";
		uint32_t k = 0;
		for(auto const& p : w.provinces)
			if(!p.sea && p.continent == c)
				continent += (k++ % 20 == 0 ? "\n\t\t" : " ") + std::to_string(p.number);
		// The rate depends on c % 3, so the fourth continent has the same rate as the first.
		continent += "\n\t}\n\tassimilation_rate = " + decimal(int64_t(c % 3) * 5 + 5, 2) + "\n}\n";
	}
	out["map/continent.txt"] = continent;

	static constexpr std::string_view climate_names[] = {"temperate", "cold", "arid", "tropical"};
	static constexpr std::string_view climate_modifiers[] = {"\tfarm_rgo_size = 0.1\n",
		"\tpopulation_growth = -0.001\n\tsupply_limit = -1\n", "\tlife_rating = -5\n\tattrition = 1\n",
		"\tpopulation_growth = 0.001\n\tmax_attrition = 2\n"};
	std::string climate = "# Climates: the first block of a name holds its modifier, the second its provinces.\n";
	// Both climate arrays are read by the number a province carries as its climate, so their
	// orders must agree. All four modifier blocks are written before the first block of provinces.
	for(size_t c = 0; c < 4; ++c)
		climate += std::string(climate_names[c]) + " = {\n" + std::string(climate_modifiers[c]) + "}\n";
	for(size_t c = 0; c < 4; ++c) {
		climate += std::string(climate_names[c]) + " = {";
		uint32_t k = 0;
		for(auto const& p : w.provinces)
			if(!p.sea && p.climate == c)
				climate += (k++ % 20 == 0 ? "\n\t" : " ") + std::to_string(p.number);
		climate += "\n}\n";
	}
	out["map/climate.txt"] = climate;

	// One body for each entry of terrain_names, in the same order; a terrain added to one needs
	// its place in the other and in the loops that count to 8.
	static constexpr std::string_view terrain_bodies[] = {"\t\tmovement_cost = 1.0\n",
		"\t\tmovement_cost = 1.0\n\t\tfarm_rgo_size = 0.1\n", "\t\tmovement_cost = 1.4\n\t\tdefence = 1\n",
		"\t\tmovement_cost = 1.4\n\t\tdefence = 1\n", "\t\tmovement_cost = 1.8\n\t\tdefence = 2\n\t\tattrition = 1\n",
		"\t\tmovement_cost = 1.2\n\t\tsupply_limit = -2\n", "\t\tmovement_cost = 1.6\n\t\tattrition = 1\n",
		"\t\tmovement_cost = 1.3\n\t\tlife_rating = -5\n"};
	std::string terrain = "# Terrain types, then the palette indices of the terrain image that show them.\ncategories = {\n";
	for(size_t t = 0; t < 8; ++t)
		terrain += "\t" + std::string(terrain_names[t]) + " = {\n\t\tcolor = { " + std::to_string(60 + t * 20) + " " +
			std::to_string(200 - t * 15) + " " + std::to_string(40 + t * 10) + " }\n" + std::string(terrain_bodies[t]) + "\t}\n";
	terrain += "\tocean = {\n\t\tcolor = { 30 60 150 }\n\t\tmovement_cost = 1.0\n\t}\n}\n\n";
	// Each terrain owns the palette indices t * 4 and t * 4 + 1: mountain, 4, has 16 and 17.
	// write_map_images computes the same pair for its pixels, so the two must change together.
	for(size_t t = 0; t < 8; ++t)
		terrain += std::string(terrain_names[t]) + "_ground = {\n\ttype = " + std::string(terrain_names[t]) + "\n\tcolor = { " +
			std::to_string(t * 4) + " " + std::to_string(t * 4 + 1) + " }\n\tpriority = " + std::to_string(t + 1) + "\n}\n";
	// 254 is the value write_map_images leaves on sea pixels, well above the highest land index,
	// 29.
	terrain += "open_sea = {\n\ttype = ocean\n\tcolor = { 254 }\n}\n";
	out["map/terrain.txt"] = terrain;
}

// Only the rivers draw from the generator. A change in the number or order of their draws changes
// whatever is drawn from it afterwards.
void write_map_images(world const& w, rng& r, file_set& out) {
	size_t const total = size_t(w.width) * size_t(w.height);
	// Three bytes a pixel and no padding: the rows are right only while the width is a multiple of
	// 4.
	std::string provinces = bmp_header(w.width, w.height, 24, 0);
	provinces.reserve(provinces.size() + total * 3);
	for(int32_t y = w.height; y-- > 0;) {
		for(int32_t x = 0; x < w.width; ++x) {
			// pixel_province holds province numbers, not indices, with its rows from the top. The
			// colour is the one definition.csv lists for the province, which ties the pixel to its
			// number.
			auto const c = w.provinces[w.pixel_province[size_t(y) * size_t(w.width) + size_t(x)] - 1].colour;
			provinces.push_back(char(c.b));
			provinces.push_back(char(c.g));
			provinces.push_back(char(c.r));
		}
	}
	out["map/provinces.bmp"] = std::move(provinces);

	std::vector<uint8_t> terrain(total, 254);
	for(size_t i = 0; i < total; ++i) {
		auto const& p = w.provinces[w.pixel_province[i] - 1];
		// The multiplication scatters the pixel's index and one bit of the result picks between
		// the terrain's two palette indices: on plains, pixel 0 gets 0 and pixel 1 gets 1. This
		// gives a speckle without drawing from the generator.
		if(!p.sea)
			terrain[i] = uint8_t(p.terrain * 4 + ((i * 2654435761u) >> 13 & 1));
	}
	out["map/terrain.bmp"] = indexed_bmp(w.width, w.height, terrain);

	// Rivers: wandering lines of class 3 from inland towards the sea.
	std::vector<uint8_t> rivers(total, 255);
	// One line for every 12 land provinces, so 120 give 10, with at least 4 tried.
	uint32_t const count = std::max<uint32_t>(4, w.land_count / 12);
	for(uint32_t k = 0; k < count; ++k) {
		// The start may fall anywhere, the sea included; such a line marks nothing but has still
		// used its draws.
		int32_t x = int32_t(r.below(uint32_t(w.width)));
		int32_t y = int32_t(r.below(uint32_t(w.height)));
		// The two directions are fixed for the whole line, so it can never turn back over its own
		// pixels.
		int32_t const dx = r.percent(50) ? 1 : -1;
		int32_t const dy = r.percent(50) ? 1 : -1;
		int32_t const length = r.between(40, 260);
		for(int32_t step = 0; step < length; ++step) {
			// This must come before the index is computed, as a negative coordinate would turn
			// into a huge index.
			if(x < 0 || y < 0 || x >= w.width || y >= w.height)
				break;
			size_t const i = size_t(y) * size_t(w.width) + size_t(x);
			if(w.provinces[w.pixel_province[i] - 1].sea)
				break;
			// A later line overwrites the pixels of an earlier one where they meet.
			rivers[i] = step == 0 ? 0 : 3; // each line starts at a source
			// Moves along one axis at a time, so consecutive pixels share an edge and the line has
			// no diagonal gaps.
			if(r.percent(60))
				x += dx;
			else
				y += dy;
		}
	}
	out["map/rivers.bmp"] = indexed_bmp(w.width, w.height, rivers);
}

} // namespace worldgen

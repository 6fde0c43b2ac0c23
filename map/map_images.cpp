// Province ids, terrain indices and river classes per pixel, and the per-province results.
#include "map/map_images.hpp"
#include <optional>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <mutex>

#include "core/colors.hpp"
#include "map/fresh_pages.hpp"
#include "platform/file_system.hpp"
#include "platform/parallel.hpp"
#include "core/world_map.hpp"

namespace map {

namespace {

uint32_t packed_at(uint8_t const* rgba, size_t pixel) noexcept {
	return sys::pack_color(rgba[pixel * 4], rgba[pixel * 4 + 1], rgba[pixel * 4 + 2]);
}

std::optional<fs::file> open_map_file(sys::state const& s, std::string_view name) {
	return fs::open_file(fs::subfolder(fs::root_folder(s.file_roots), "map"), name);
}

ogl::decoded_image decode_map_file(sys::state const& s, std::string_view name, bool& found) {
	auto f = open_map_file(s, name);
	found = f.has_value();
	if(!f)
		return {};
	auto const c = f->contents();
	return ogl::decode_image_rgba(c.data, size_t(c.file_size));
}

// Looks colours up with a one-entry cache: neighbouring pixels nearly always share a province.
struct province_lookup {
	colour_to_province_map const& map;
	uint32_t province_count;
	uint32_t last_colour = 0xFFFFFFFF;
	uint16_t last_province = 0;

	uint16_t operator()(uint32_t colour) noexcept {
		if(colour != last_colour) {
			last_colour = colour;
			auto it = map.find(colour);
			// Ids beyond the provinces that exist would index past the per-province arrays.
			last_province = (it != map.end() && it->second.value <= province_count) ? it->second.value : 0;
		}
		return last_province;
	}
};

} // namespace

terrain_colour_table make_color_index_table() {
	static constexpr std::array<uint32_t, 64> rgb = {
		0xECECEC, 0xD2D2D2, 0xB0B0B0, 0x8C8C8C, 0x707070, 0x565656, 0x4E4E4E, 0x383838,
		0x98D383, 0x86BF5C, 0x6FA239, 0x567C1B, 0x40610C, 0x4C5604, 0x274200, 0x212800,
		0xA0D4DC, 0x78B4CA, 0x4B93AE, 0x2D7792, 0x25607E, 0x0F3F5A, 0x06294E, 0x021429,
		0xEBB3E9, 0xD590C7, 0xB56FB1, 0xB456B3, 0xC05A75, 0xAD3B53, 0xA22753, 0x7F183C,
		0xE72037, 0xB30B1B, 0x8A0B1A, 0x450B10, 0x63070B, 0x520408, 0x3E0205, 0x270002,
		0x76F5D9, 0x61DCC1, 0x38C7A7, 0x30AF93, 0x1F9A7F, 0x107A63, 0x025E4A, 0x004939,
		0xF1D297, 0xE1C082, 0xCEA963, 0xAC8843, 0x967129, 0x7B5A1B, 0x65470F, 0x493206,
		0x9C8B54, 0x8877D2, 0x7563C2, 0x504192, 0x413479, 0x2D225F, 0x1A1143, 0x100B29,
	};
	terrain_colour_table t;
	auto add = [&](uint32_t hex, uint8_t index) {
		uint32_t const packed = sys::pack_color(int32_t(hex >> 16), int32_t(hex >> 8), int32_t(hex));
		t.entries.emplace_back(packed, index);
		t.index_by_colour.emplace(packed, index);
	};
	for(uint32_t i = 0; i < rgb.size(); ++i)
		add(rgb[i], uint8_t(i));
	add(0xFFFFFF, 255);
	return t;
}

namespace {

// Province map rows are filled and summed in blocks of this many rows, each block on its own.
constexpr size_t rows_per_block = 32;

// Runs body(first_row, last_row) over blocks of rows that together cover [0, rows), possibly at once.
template<typename body_type>
void for_each_row_block(size_t rows, body_type const& body) {
	size_t const blocks = (rows + rows_per_block - 1) / rows_per_block;
	parallel::for_each_range(0, blocks, [&](size_t first, size_t last) {
		body(first * rows_per_block, std::min(last * rows_per_block, rows));
	});
}

// Fills the province map; colour_at(picture_row, column) gives the packed colour of a pixel of the
// picture, whose row 0 lands on array row first_row. Rows outside the picture are no province.
template<typename colour_fn>
void fill_province_map(world_map& d, loading_context& ctx, size_t first_row, size_t picture_rows, colour_fn const& colour_at) {
	size_t const w = d.size_x;
	reserve_mapped_for_writing(d.province_id_map, w * d.size_y);
	d.province_id_map.assign(w * d.size_y, 0);
	uint16_t* ids = d.province_id_map.data();
	uint32_t const provinces = ctx.state.container.province_size();
	for_each_row_block(picture_rows, [&](size_t first, size_t last) {
		province_lookup lookup{ctx.province_by_colour, provinces};
		for(size_t r = first; r < last; ++r) {
			uint16_t* out = ids + (first_row + r) * w;
			for(size_t c = 0; c < w; ++c)
				out[c] = lookup(colour_at(r, c));
		}
	});
	compute_province_mid_points(d, ctx);
}

} // namespace

void load_province_map(world_map& d, loading_context& ctx, ogl::decoded_image const& image) {
	uint8_t const* px = image.pixels();
	size_t const w = size_t(image.width);
	if(ctx.png_map_images) {
		// Array row 0 is the bottom row of the picture.
		size_t const h = d.size_y;
		fill_province_map(d, ctx, 0, h, [&](size_t r, size_t c) { return packed_at(px, (h - 1 - r) * w + c); });
	} else {
		// Rows of no province pad the picture to the map height: three fifths above, two below.
		size_t const h = size_t(image.height);
		fill_province_map(d, ctx, 3 * (d.size_y - h) / 5, h, [&](size_t r, size_t c) { return packed_at(px, r * w + c); });
	}
}

bool view_plain_bitmap(std::string_view bytes, plain_bitmap_view& out) {
	auto u32 = [&](size_t at) {
		uint32_t v = 0;
		std::memcpy(&v, bytes.data() + at, 4);
		return v;
	};
	auto u16 = [&](size_t at) {
		uint16_t v = 0;
		std::memcpy(&v, bytes.data() + at, 2);
		return v;
	};
	// The decoder takes the pixels of such a bitmap only right after its headers.
	constexpr size_t pixels_at = 54;
	constexpr uint32_t largest_side = uint32_t(1) << 24;
	if(bytes.size() < pixels_at || bytes[0] != 'B' || bytes[1] != 'M' || u32(10) != pixels_at || u32(14) != 40 ||
		u16(26) != 1 || u16(28) != 24 || u32(30) != 0)
		return false;
	uint32_t const w = u32(18);
	uint32_t const h = u32(22); // a negative height (rows from the top) is left to the decoder
	if(w == 0 || h == 0 || w > largest_side || h > largest_side || int64_t(w) * int64_t(h) > ogl::max_decoded_pixels)
		return false;
	size_t const stride = (size_t(w) * 3 + 3) & ~size_t(3);
	if((bytes.size() - pixels_at) / stride < h)
		return false;
	out.bottom_row = reinterpret_cast<uint8_t const*>(bytes.data()) + pixels_at;
	out.row_stride = stride;
	out.width = int32_t(w);
	out.height = int32_t(h);
	return true;
}

void load_province_map(world_map& d, loading_context& ctx, plain_bitmap_view const& image) {
	size_t const h = size_t(image.height);
	// The file's first row is the picture's bottom row; padded as the decoded picture is.
	fill_province_map(d, ctx, 3 * (d.size_y - h) / 5, h, [&](size_t r, size_t c) {
		uint8_t const* p = image.bottom_row + (h - 1 - r) * image.row_stride + c * 3;
		return sys::pack_color(p[2], p[1], p[0]);
	});
}

void compute_province_mid_points(world_map& d, loading_context& ctx) {
	auto& c = ctx.state.container;
	uint32_t const count = c.province_size();
	// 64-bit sums: a large province on a full-size map overflows 32 bits. Whole numbers add up the
	// same in any order, so each block of rows sums on its own and the blocks are added under a lock.
	std::vector<int64_t> sum_x(count + 1, 0);
	std::vector<int64_t> sum_y(count + 1, 0);
	std::vector<int64_t> pixels(count + 1, 0);
	std::mutex total_mutex;
	uint16_t const* ids = d.province_id_map.data();
	size_t const w = d.size_x;
	for_each_row_block(d.size_y, [&](size_t first, size_t last) {
		std::vector<int64_t> bx(count + 1, 0);
		std::vector<int64_t> by(count + 1, 0);
		std::vector<int64_t> bn(count + 1, 0);
		for(size_t y = first; y < last; ++y) {
			for(size_t x = 0; x < w; ++x) {
				uint16_t const p = ids[y * w + x];
				bx[p] += int64_t(x);
				by[p] += int64_t(y);
				++bn[p];
			}
		}
		std::lock_guard lock(total_mutex);
		for(uint32_t i = 0; i <= count; ++i) {
			sum_x[i] += bx[i];
			sum_y[i] += by[i];
			pixels[i] += bn[i];
		}
	});
	for(uint32_t i = 1; i <= count; ++i) {
		dcon::province_id const id{uint16_t(i)};
		c.province.mid_point[id] = pixels[i] == 0
			? glm::vec2(0.0f, 0.0f)
			: glm::vec2(float(sum_x[i] / pixels[i]), float(sum_y[i] / pixels[i]));
	}
}

namespace {

uint8_t nearest_terrain(terrain_colour_table const& t, uint32_t colour) noexcept {
	int32_t const r = int32_t(colour & 0xFF);
	int32_t const g = int32_t((colour >> 8) & 0xFF);
	int32_t const b = int32_t((colour >> 16) & 0xFF);
	int32_t best = INT32_MAX;
	uint8_t index = 255;
	for(auto const& [packed, i] : t.entries) {
		if(i == 255)
			continue;
		int32_t const dr = r - int32_t(packed & 0xFF);
		int32_t const dg = g - int32_t((packed >> 8) & 0xFF);
		int32_t const db = b - int32_t((packed >> 16) & 0xFF);
		int32_t const dist = dr * dr + dg * dg + db * db;
		if(dist < best) {
			best = dist;
			index = i;
		}
	}
	return index;
}

void terrain_from_png(world_map& d, loading_context& ctx) {
	bool found = false;
	auto const image = decode_map_file(ctx.state, "bramo_terrain.png", found);
	if(!found)
		return;
	if(uint32_t(image.width) != d.size_x || uint32_t(image.height) != d.size_y) {
		ctx.report.add("Map image bramo_terrain.png is " + std::to_string(image.width) + " x " +
			std::to_string(image.height) + ", not the map's " + std::to_string(d.size_x) + " x " +
			std::to_string(d.size_y) + ": no terrain is read from it");
		return;
	}
	auto const table = make_color_index_table();
	auto lookup = [&](uint32_t colour, uint8_t& out) {
		auto it = table.index_by_colour.find(colour);
		if(it == table.index_by_colour.end())
			return false;
		out = it->second;
		return true;
	};
	int64_t const w = d.size_x;
	int64_t const h = d.size_y;
	uint8_t const* px = image.pixels();
	for(int64_t i = 0; i < h; ++i) {
		int64_t const l = h - 1 - i;
		for(int64_t j = 0; j < w; ++j) {
			uint8_t index = 255;
			uint32_t const colour = packed_at(px, size_t(l * w + j));
			if(lookup(colour, index)) {
			} else if(j > 0 && lookup(packed_at(px, size_t(l * w + j - 1)), index)) {
			} else if(l > 0 && lookup(packed_at(px, size_t((l - 1) * w + j)), index)) {
			} else if(j + 1 < w && lookup(packed_at(px, size_t(l * w + j + 1)), index)) {
			} else if(l + 1 < h && lookup(packed_at(px, size_t((l + 1) * w + j)), index)) {
			} else {
				index = nearest_terrain(table, colour);
			}
			d.terrain_id_by_pixel[size_t(i * w + j)] = index;
		}
	}
}

// Pixels of the terrain passes taken together: a few parts of a full-size map, each counted with
// counters of its own.
constexpr size_t terrain_pixels_per_part = size_t(1) << 20;

} // namespace

void load_terrain(world_map& d, loading_context& ctx) {
	size_t const total = size_t(d.size_x) * d.size_y;
	if(ctx.png_map_images) {
		reserve_mapped_for_writing(d.terrain_id_by_pixel, total);
		d.terrain_id_by_pixel.assign(total, 255);
		terrain_from_png(d, ctx);
	} else {
		d.terrain_id_by_pixel = load_bmp(ctx, "terrain.bmp", d.size_x, d.size_y);
	}
	uint8_t* const terrain = d.terrain_id_by_pixel.data();
	uint16_t const* const provinces = d.province_id_map.data();
	parallel::for_each_block_range(0, total, terrain_pixels_per_part, [&](size_t first, size_t last) {
		for(size_t i = first; i < last; ++i) {
			uint8_t& t = terrain[i];
			if(is_water(ctx.state, provinces[i]))
				t = 255;
			else if(t >= 64)
				t = 5;
		}
	});
	compute_province_terrain(d, ctx);
}

void compute_province_terrain(world_map& d, loading_context& ctx) {
	uint32_t const count = ctx.state.container.province_size();
	d.dominant_terrain_by_province.assign(count + 1, 0);
	d.land_pixels_by_province.assign(count + 1, 0);
	// Each part of the pixels is counted on its own, then the parts' counts are added: whole numbers,
	// so the sums are the same however the parts are taken.
	size_t const total = size_t(d.size_x) * d.size_y;
	size_t const parts = std::max<size_t>(1, (total + terrain_pixels_per_part - 1) / terrain_pixels_per_part);
	size_t const stride = size_t(count + 1) * 64;
	// Each part clears its own counters, where it then counts.
	std::unique_ptr<uint32_t[]> const counters(new uint32_t[stride * parts]);
	uint8_t const* const terrain = d.terrain_id_by_pixel.data();
	uint16_t const* const provinces = d.province_id_map.data();
	parallel::for_each_range(0, parts, [&](size_t first_part, size_t last_part) {
		for(size_t part = first_part; part < last_part; ++part) {
			uint32_t* const own = counters.get() + part * stride;
			std::fill_n(own, stride, 0u);
			for(size_t i = part * terrain_pixels_per_part; i < std::min(total, (part + 1) * terrain_pixels_per_part); ++i) {
				uint8_t const t = terrain[i];
				if(t < 64)
					++own[size_t(provinces[i]) * 64 + t];
			}
		}
	});
	for(size_t part = 1; part < parts; ++part) {
		uint32_t const* const other = counters.get() + part * stride;
		for(size_t k = 64; k < stride; ++k)
			counters[k] += other[k];
	}
	for(uint32_t p = 1; p <= count; ++p) {
		uint32_t const* c = counters.get() + size_t(p) * 64;
		uint32_t sum = 0;
		uint32_t best = 0;
		uint8_t dominant = 64;
		for(int32_t t = 63; t >= 0; --t) {
			sum += c[t];
			if(c[t] > best) {
				best = c[t];
				dominant = uint8_t(t);
			}
		}
		d.land_pixels_by_province[p] = std::max(sum, uint32_t(1));
		d.dominant_terrain_by_province[p] = dominant;
	}
}

uint8_t river_class_of_colour(uint8_t r, uint8_t g, uint8_t b) noexcept {
	if(r + b < 256 && g > 128)
		return 0;
	if(g + b < 256 && r > 128)
		return 1;
	if(r + g + b < 384)
		return 2;
	return 255;
}

std::vector<uint8_t> load_river_classes(world_map const& d, loading_context& ctx) {
	if(!ctx.png_map_images)
		return load_bmp(ctx, "rivers.bmp", d.size_x, d.size_y);
	std::vector<uint8_t> classes;
	reserve_mapped_for_writing(classes, size_t(d.size_x) * d.size_y);
	classes.assign(size_t(d.size_x) * d.size_y, 255);
	bool found = false;
	auto const image = decode_map_file(ctx.state, "bramo_rivers.png", found);
	if(!found)
		return classes;
	if(uint32_t(image.width) != d.size_x || uint32_t(image.height) != d.size_y) {
		ctx.report.add("Map image bramo_rivers.png is " + std::to_string(image.width) + " x " +
			std::to_string(image.height) + ", not the map's " + std::to_string(d.size_x) + " x " +
			std::to_string(d.size_y) + ": it has no rivers");
		return classes;
	}
	uint8_t const* px = image.pixels();
	for(uint32_t r = 0; r < d.size_y; ++r) {
		size_t const src = size_t(d.size_y - 1 - r) * d.size_x;
		for(uint32_t c = 0; c < d.size_x; ++c) {
			uint8_t const* p = px + (src + c) * 4;
			classes[size_t(r) * d.size_x + c] = river_class_of_colour(p[0], p[1], p[2]);
		}
	}
	return classes;
}

std::vector<uint8_t> load_bmp(loading_context& ctx, std::string_view file_name, uint32_t map_width, uint32_t map_height) {
	auto f = open_map_file(ctx.state, file_name);
	if(!f)
		return std::vector<uint8_t>(size_t(map_width) * map_height, 255);
	auto const c = f->contents();
	return decode_bmp(std::string_view(c.data, size_t(c.file_size)), map_width, map_height, file_name, ctx.report);
}

} // namespace map

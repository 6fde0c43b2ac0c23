// The map-loading thread's body: the province map, then terrain, coasts, and adjacency followed by
// river crossings and borders as parallel tasks.
#include "map/map_loading.hpp"

#include <cmath>
#include <string>

#include "map/adjacency.hpp"
#include "map/borders.hpp"
#include "map/map_images.hpp"
#include "platform/file_system.hpp"
#include "platform/image_decode.hpp"
#include "platform/parallel.hpp"

namespace map {

namespace {

// Decodes the first province image that exists; false when neither does or it cannot be used.
bool load_province_image(display_data& d, loading_context& ctx, ogl::decoded_image& image) {
	auto const folder = fs::subfolder(fs::root_folder(ctx.state.file_roots), "map");
	std::string_view name = "bramo_provinces.png";
	auto f = fs::open_file(folder, name);
	bool const png = f.has_value();
	if(!png) {
		name = "provinces.bmp";
		f = fs::open_file(folder, name);
		if(!f)
			return false;
	}
	auto const c = f->contents();
	image = ogl::decode_image_rgba(c.data, size_t(c.file_size));
	// The adjacency scan and the tracing need at least 2 x 2 pixels.
	if(image.width < 2 || image.height < 2) {
		ctx.report.add("Map image " + std::string(name) +
			(image.width == 0 ? std::string(" cannot be decoded") : std::string(" is smaller than 2 x 2 pixels")) +
			": the map has no provinces");
		image = {};
		return false;
	}
	ctx.png_map_images = png;
	d.size_x = uint32_t(image.width);
	// The bitmap set's picture is placed into a map 1.3 times its height.
	d.size_y = png ? uint32_t(image.height) : uint32_t(double(image.height) * 1.3);
	return true;
}

} // namespace

void load_map_data(display_data& d, loading_context& ctx) {
	ogl::decoded_image province_image;
	if(!load_province_image(d, ctx, province_image))
		return;
	load_province_map(d, ctx, province_image);
	province_image = {};

	// Terrain and coasts read only the finished province map; the river crossings and the borders
	// read the adjacency rows the scan creates. The three tasks write disjoint outputs, each its own
	// report, and the reports join in the order the steps had one after the other.
	loading_context terrain_ctx(ctx.state, ctx.province_by_colour);
	loading_context adjacency_ctx(ctx.state, ctx.province_by_colour);
	terrain_ctx.png_map_images = adjacency_ctx.png_map_images = ctx.png_map_images;
	parallel::invoke({
		[&] { load_terrain(d, terrain_ctx); },
		[&] {
			edge_set visited(d.size_x, d.size_y);
			make_coastline_meshes(d, ctx.state, visited);
		},
		[&] {
			// A full container stops the scan; what was found is still used.
			(void)find_adjacencies(d, ctx.state, adjacency_ctx.report);
			std::vector<uint8_t> const river_classes = load_river_classes(d, adjacency_ctx);
			river_test_context const rivers{ctx.state, river_classes, int32_t(d.size_x), int32_t(d.size_y)};
			for(auto id : ctx.state.container.province_adjacency_range())
				mark_river_crossing(rivers, id);
			edge_set visited(d.size_x, d.size_y);
			make_province_borders(d, ctx.state, visited);
		},
	});
	for(auto const* part : {&terrain_ctx.report, &adjacency_ctx.report}) {
		ctx.report.accumulated_errors += part->accumulated_errors;
		ctx.report.fatal = ctx.report.fatal || part->fatal;
	}
}

} // namespace map

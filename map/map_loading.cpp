// The map-loading thread's body: the province map, then the coasts beside the adjacency scan, the
// terrain and the river image, which are followed by the river crossings, the borders and the river
// meshes, all as parallel tasks.
#include "map/map_loading.hpp"

#include <cmath>
#include <string>

#include "map/adjacency.hpp"
#include "map/borders.hpp"
#include "map/map_images.hpp"
#include "map/rivers.hpp"
#include "platform/file_system.hpp"
#include "platform/image_decode.hpp"
#include "platform/parallel.hpp"
#include "core/world_map.hpp"

namespace map {

namespace {

// Reads the province map from the first province image that exists; false when neither does or it
// cannot be used. A plain 24-bit bitmap is read in place; every other image is decoded first.
bool load_province_ids(world_map& d, loading_context& ctx) {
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
	std::string_view const bytes(c.data, size_t(c.file_size));
	plain_bitmap_view view;
	ogl::decoded_image image;
	bool const in_place = !png && view_plain_bitmap(bytes, view);
	if(!in_place)
		image = ogl::decode_image_rgba(bytes.data(), bytes.size());
	int32_t const width = in_place ? view.width : image.width;
	int32_t const height = in_place ? view.height : image.height;
	// The adjacency scan and the tracing need at least 2 x 2 pixels.
	if(width < 2 || height < 2) {
		ctx.report.add("Map image " + std::string(name) +
			(width == 0 ? std::string(" cannot be decoded") : std::string(" is smaller than 2 x 2 pixels")) +
			": the map has no provinces");
		return false;
	}
	ctx.png_map_images = png;
	d.size_x = uint32_t(width);
	// The bitmap set's picture is placed into a map 1.3 times its height.
	d.size_y = png ? uint32_t(height) : uint32_t(double(height) * 1.3);
	if(in_place)
		load_province_map(d, ctx, view);
	else
		load_province_map(d, ctx, image);
	return true;
}

} // namespace

void load_map_data(world_map& d, loading_context& ctx) {
	if(!load_province_ids(d, ctx))
		return;

	// The coasts read only the finished province map and run beside everything else. The river image
	// is read first (it is quick); then the adjacency scan, followed at once by the river crossings
	// (each its own adjacency row's type) and the borders (the adjacency rows the scan created), runs
	// beside the terrain, followed by the river meshes (the river image and the terrain, for a river's
	// mouth). The terrain and the scan read only the province map. The tasks write disjoint outputs,
	// each its own report, and the reports join in the order the steps had one after the other.
	loading_context terrain_ctx(ctx.state, ctx.province_by_colour);
	loading_context adjacency_ctx(ctx.state, ctx.province_by_colour);
	loading_context river_ctx(ctx.state, ctx.province_by_colour);
	terrain_ctx.png_map_images = adjacency_ctx.png_map_images = river_ctx.png_map_images = ctx.png_map_images;
	std::vector<uint8_t> river_classes;
	parallel::invoke({
		[&] {
			edge_set visited(d.size_x, d.size_y);
			make_coastline_meshes(d, ctx.state, visited);
		},
		[&] {
			river_classes = load_river_classes(d, river_ctx);
			river_test_context const rivers{ctx.state, river_classes, int32_t(d.size_x), int32_t(d.size_y)};
			parallel::invoke({
				[&] {
					// A full container stops the scan; what was found is still used.
					(void)find_adjacencies(d, ctx.state, adjacency_ctx.report);
					parallel::invoke({
						[&] {
							parallel::for_each_range(0, ctx.state.container.province_adjacency_size(), [&](size_t first, size_t last) {
								for(size_t i = first; i < last; ++i)
									mark_river_crossing(rivers, dcon::province_adjacency_id::from_index(int32_t(i)));
							});
						},
						[&] {
							edge_set visited(d.size_x, d.size_y);
							make_province_borders(d, ctx.state, visited);
						},
					});
				},
				[&] {
					load_terrain(d, terrain_ctx);
					make_river_meshes(d, river_classes);
				},
			});
		},
	});
	for(auto const* part : {&terrain_ctx.report, &adjacency_ctx.report, &river_ctx.report}) {
		ctx.report.accumulated_errors += part->accumulated_errors;
		ctx.report.fatal = ctx.report.fatal || part->fatal;
	}
}

} // namespace map

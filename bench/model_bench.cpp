// Unit and building models: reading a 200k-vertex actor file into a silent sink against a copy of
// the same bytes, and the frame's model instance list on the generated full-size world against one
// read of the province mid point column.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/built_world.hpp"
#include "core/interface/interface_records.hpp"
#include "gamerules/provinces/province_support.hpp"
#include "mapview/models/model_files.hpp"
#include "mapview/models/model_instances.hpp"
#include "queries/province_kinds.hpp"
#include "tests/mapview/model_file_writer.hpp"

namespace {

// One node with one mesh of n vertices (positions, normals, texture coordinates, skin vertices),
// one submesh of n indices, and its skinning.
model_files::bytes big_actor(uint32_t n) {
	using namespace model_files;
	std::vector<std::array<float, 3>> positions(n);
	std::vector<std::array<float, 2>> uvs(n);
	std::vector<uint32_t> ranges(n);
	std::vector<uint32_t> indices(n - n % 3);
	for(uint32_t i = 0; i < n; ++i) {
		positions[i] = { float(i % 101), float(i % 37), float(i % 53) };
		uvs[i] = { float(i % 7) / 7.0f, float(i % 11) / 11.0f };
		ranges[i] = i % 64;
	}
	for(uint32_t i = 0; i < indices.size(); ++i)
		indices[i] = (i * 7919u) % n;
	mesh_spec m;
	m.skin_vertices = 64;
	m.total_vertices = n;
	m.layers = { vec3_layer(0, positions), vec3_layer(1, positions), uv_layer(uvs), range_layer(ranges) };
	m.submeshes = { submesh_spec{ indices, n, 0, { 0 } } };
	std::vector<influence_spec> influences(64, influence_spec{ 1.0f, 0 });
	std::vector<range_spec> skin(64);
	for(uint32_t i = 0; i < 64; ++i)
		skin[i] = range_spec{ i, 1 };
	return xac({ nodes_chunk({ node_spec{ "root", -1 } }), totals_chunk(1, 0), material_chunk("m", { layer_spec{ "t", 2 } }), mesh_chunk(m),
		skinning_chunk(0, influences, skin) });
}

model_files::bytes const& actor_file() {
	static model_files::bytes const b = big_actor(200000);
	return b;
}

void BM_parse_xac_200k_vertices(benchmark::State& st) {
	auto const& b = actor_file();
	for(auto _ : st) {
		map::xac_model model;
		parsers::error_handler err{ "big.xac" };
		map::model_print_sink sink{ map::model_print_sink::target::silent };
		map::parse_xac(model, b.data(), b.data() + b.size(), err, sink);
		benchmark::DoNotOptimize(model.nodes.data());
	}
	st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(b.size()));
}
BENCHMARK(BM_parse_xac_200k_vertices)->Unit(benchmark::kMillisecond);

void BM_copy_same_bytes(benchmark::State& st) {
	auto const& b = actor_file();
	std::vector<uint8_t> out(b.size());
	for(auto _ : st) {
		std::memcpy(out.data(), b.data(), b.size());
		benchmark::DoNotOptimize(out.data());
		benchmark::ClobberMemory();
	}
	st.SetBytesProcessed(int64_t(st.iterations()) * int64_t(b.size()));
}
BENCHMARK(BM_copy_same_bytes)->Unit(benchmark::kMillisecond);

// The generated world with every land province seen, a railroad, a fort and a factory model for
// every role, so that each rule adds its instances.
struct model_world {
	bench::generated_folder folder{ "model_bench" };
	std::unique_ptr<sys::state> state = bench::build_world(folder.path);
	model_world() {
		auto& s = *state;
		auto& d = s.map_view.map_data;
		d.visible_provinces.assign(s.container.province_size() + 1, true);
		for(auto p : s.container.province_range()) {
			if(provinces::is_land(s, p)) {
				provinces::set_building_level(s, p, economy::province_building_type::railroad, 1);
				provinces::set_building_level(s, p, economy::province_building_type::fort, uint8_t(1 + p.index() % 3));
			}
		}
		d.model_trainstation = 1;
		d.model_factory = 2;
		d.model_fort.fill(3);
		d.model_naval_base.fill(4);
		d.model_naval_base_ships.fill(5);
		d.model_flag_floating = 6;
		for(auto& g : d.model_gc_unit)
			g.unit_type_models.assign(s.military_definitions.unit_definitions.size(), 7);
	}
};

model_world& world() {
	static model_world w;
	return w;
}

void BM_model_instances(benchmark::State& st) {
	auto& s = *world().state;
	std::vector<map::model_instance> list;
	for(auto _ : st) {
		list.clear();
		map::build_model_instances(s, s.map_view.map_data, list);
		benchmark::DoNotOptimize(list.data());
	}
	st.counters["instances"] = double(list.size());
	st.counters["provinces"] = double(s.container.province_size());
}
BENCHMARK(BM_model_instances)->Unit(benchmark::kMicrosecond);

void BM_read_mid_points(benchmark::State& st) {
	auto& s = *world().state;
	for(auto _ : st) {
		float sum = 0.0f;
		for(auto p : s.container.province_range())
			sum += s.container.province.mid_point[p].x;
		benchmark::DoNotOptimize(sum);
	}
}
BENCHMARK(BM_read_mid_points)->Unit(benchmark::kMicrosecond);

} // namespace

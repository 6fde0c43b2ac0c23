// Fuzz target: one of the goods, buildings, production types, religion, cultures, technology,
// inventions, units or pop type readers (chosen by the first byte) over the rest of the input.
#include <cstddef>
#include "core/make_state.hpp"
#include "core/interface/ui_definitions.hpp"
#include <cstdint>
#include <memory>
#include <string_view>

#include "core/state.hpp"
#include "platform/assertion.hpp"
#include "scenario/culture/culture.hpp"
#include "scenario/economy/economy.hpp"
#include "scenario/nations/military.hpp"

namespace {

// The rows every reader may make, emptied between inputs; the state itself is renewed now and
// then so that text keys and names do not pile up.
void reset(sys::state& s) {
	auto& c = s.container;
	// The && chain stops at the first resize that fails, so the one assertion below covers the
	// whole list. A table that a reader starts to fill has to join it, or its rows carry over into
	// the next input.
	bool ok = c.commodity_resize(0) && c.religion_resize(0) && c.culture_group_resize(0) && c.culture_resize(0) &&
		c.factory_type_resize(0) && c.modifier_resize(0) && c.technology_resize(0) && c.invention_resize(0) &&
		c.pop_type_resize(0) && c.national_identity_resize(0) && c.leader_images_resize(0);
	ENGINE_ASSERT(ok, "shrinking to no rows always succeeds");
	// The definitions from here on live outside the container, so the resizes above do not touch
	// them.
	s.military_definitions.unit_definitions.clear();
	s.culture_definitions = culture::culture_definitions{};
	s.economy_definitions = economy::economy_definitions{};
	s.unit_names = sys::unit_name_table{};
	s.ui_definitions.gfx.clear();
	s.ui_definitions.textures.clear();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
	static std::unique_ptr<sys::state> state;
	static uint32_t runs = 0;
	// The first call makes the state without counting, since || stops early; the count then
	// reaches 512 on the 513th call, which makes a new one.
	if(!state || ++runs % 512 == 0)
		state = sys::make_state();
	reset(*state);
	// The chooser byte must exist: with no input, data[0] would read past the end and size - 1
	// would wrap.
	if(size == 0)
		return 0;
	auto& s = *state;
	// Built anew for each input, after the reset, so its name maps hold no ids of rows already
	// dropped.
	parsers::scenario_building_context ctx(s);
	// Nothing below reads the errors gathered here, so a malformed text still counts as a normal
	// run.
	parsers::error_handler err("fuzz.txt");
	// Names the readers look up.
	(void)s.container.create_commodity();
	for(auto name : {"grain", "steel", "cloth"})
		ctx.map_of_commodity_names.insert_or_assign(name, s.container.create_commodity());
	for(auto name : {"craftsmen", "clerks", "farmers"})
		ctx.map_of_poptypes.insert_or_assign(name, s.container.create_pop_type());
	ctx.map_of_national_tags.insert_or_assign(nations::tag_to_identifying_int('C', 'O', 'R'), s.container.create_national_identity());
	ctx.map_of_leader_graphics.insert_or_assign("northern", s.container.create_leader_images());
	s.military_definitions.unit_definitions.resize(2);

	parsers::token_generator gen(std::string_view(reinterpret_cast<char const*>(data) + 1, size - 1));
	// The remainder picks the reader: a first byte of 'a' (97) gives 7, the units file. Only
	// remainder 8 reaches the default.
	switch(data[0] % 9) {
	case 0:
		parsers::parse_goods_file(gen, err, ctx);
		break;
	case 1:
		parsers::parse_buildings_file(gen, err, ctx);
		break;
	case 2: {
		parsers::production_context production{ctx, {}, false};
		parsers::parse_production_types_file(gen, err, production);
		// Needs the context the parse has just filled, hence the same object and this order.
		parsers::check_production_types(production, err);
		break;
	}
	case 3:
		parsers::parse_religion_file(gen, err, ctx);
		break;
	case 4:
		parsers::parse_cultures_file(gen, err, ctx);
		break;
	case 5:
		parsers::parse_technology_file(gen, err, ctx);
		break;
	case 6: {
		parsers::invention_file_context inventions{ctx, culture::tech_category::army};
		parsers::parse_inventions_file(gen, err, inventions);
		// The technologies reader has no case of its own; it runs here after the inventions, on
		// the same generator.
		parsers::parse_technologies_file(gen, err, ctx);
		break;
	}
	case 7:
		parsers::parse_units_file(gen, err, ctx);
		// The two definitions made before the parse count towards this limit.
		ENGINE_ASSERT(s.military_definitions.unit_definitions.size() <= parsers::max_unit_types, "unit type ids fit 8 bits");
		break;
	default: {
		// Id 1 names an existing row because three pop types were created above.
		parsers::poptype_context pop{ctx, dcon::pop_type_id{uint8_t(1)}};
		parsers::parse_poptype_file(gen, err, pop);
		break;
	}
	}
	// Checked after every reader; four goods exist before the parse, which leaves room for 122
	// more.
	ENGINE_ASSERT(s.container.commodity_size() <= 126, "commodity ids fit the container");
	return 0;
}

// The production window: its pages and messages, the state lists, the state rows with their
// buttons and texts, and the factory slots.
#include "gui/windows/production/production_window.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "commands/economy.hpp"
#include "core/state.hpp"
#include "descriptions/descriptions.hpp"
#include "gamerules/economy/budget.hpp"
#include "gamerules/economy/production.hpp"
#include "gamerules/narrowing.hpp"
#include "gamerules/nations/nations.hpp"
#include "gamerules/provinces/provinces.hpp"
#include "gui/elements/gui_names.hpp"
#include "gui/frame/game_updates.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/values/factory_values.hpp"
#include "gui/values/province_values.hpp"
#include "gui/values/shared.hpp"
#include "gui/windows/population/population_window.hpp"
#include "gui/windows/production/build_factory_window.hpp"
#include "gui/windows/production/factory_controls.hpp"
#include "gui/windows/production/goods_production_view.hpp"
#include "gui/windows/production/investment_windows.hpp"
#include "gui/windows/production/pop_projects.hpp"
#include "gui/windows/production/production_header.hpp"
#include "queries/demographics.hpp"
#include "queries/military_queries.hpp"
#include "text/formats.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"

namespace ui {

namespace {

// A count from a define: NaN and negative values count as none.
int32_t count_from_define(float v) noexcept {
	return std::max(0, narrowing::to_int32(v));
}

// The demographics table is keyed from 1, so a value equal to key_count() is still the last valid
// key. A null key, or one past the table, reads as 0 instead of reaching outside it.
float state_demographic(sys::state const& state, dcon::state_instance_id s, dcon::demographic_key_key k) noexcept {
	auto const& d = state.container.state_instance.demographics;
	return k && k.value <= d.key_count() ? d.get(s, k) : 0.0f;
}
// A null type is caught before to_key is called, so a worker type the game's data leaves unset
// counts as 0 people.
float pop_type_in_state(sys::state const& state, dcon::state_instance_id s, dcon::pop_type_id t) noexcept {
	return t ? state_demographic(state, s, demographics::to_key(state, t)) : 0.0f;
}
// Capitalists divided by the whole population of the state, both read from the same demographics
// table: 50 of 2000 people give 0.025.
float capitalist_share(sys::state const& state, dcon::state_instance_id s) noexcept {
	float const total = state_demographic(state, s, demographics::key(demographics::total));
	// Written as a negated comparison so that a NaN total is turned away too, along with zero and
	// negative ones; an empty state gets 0 and there is no division by zero.
	if(!(total > 0.0f))
		return 0.0f;
	return pop_type_in_state(state, s, state.culture_definitions.capitalists) / total;
}

// The provinces of the state's definition that its owner holds.
template<typename F>
void for_each_owned_province(sys::state const& state, dcon::state_instance_id s, F&& f) {
	auto const& c = state.container;
	auto const owner = c.state_ownership.nation[s];
	// The definition lists its provinces whoever holds them. When a state is split between
	// nations, the owner test keeps each part from counting the other's provinces, factories and
	// railroads.
	for(auto m : c.abstract_state_membership_of_state(c.state_instance.definition[s])) {
		auto const p = dcon::province_id(m);
		if(p && c.province_ownership.nation[p] == owner)
			f(p);
	}
}

// The plain mean of the railroad levels over the owned provinces, without weighting by size or
// population: levels 2, 0 and 1 give 1.0. A state without owned provinces gives 0, as does a
// building table that has no railroad column.
float average_railroad(sys::state const& state, dcon::state_instance_id s) noexcept {
	auto const& c = state.container;
	auto const key = dcon::province_building_type_key::from_index(int32_t(economy::province_building_type::railroad));
	if(key.value > c.province.building_level.key_count())
		return 0.0f;
	float sum = 0.0f;
	int32_t count = 0;
	for_each_owned_province(state, s, [&](dcon::province_id p) {
		sum += float(c.province.building_level.get(p, key));
		++count;
	});
	return count > 0 ? sum / float(count) : 0.0f;
}

// A state counts as soon as one standing factory, or one construction or upgrade under way, makes
// a good the filter shows. With a null filter one factory or construction of whatever good is
// enough.
bool state_has_visible_factory(sys::state const& state, dcon::state_instance_id s, goods_filter_bits const* filter) {
	auto const& c = state.container;
	bool found = false;
	for_each_owned_province(state, s, [&](dcon::province_id p) {
		for(auto fl : c.factory_location_of_province(p)) {
			auto const f = dcon::factory_id(fl);
			// The walk over the provinces can't be left early from inside the lambda; once found
			// is true the short circuit merely skips the remaining lookups.
			found = found || good_passes(filter, c.factory_type.output[c.factory.building_type[f]]);
		}
	});
	for(auto k : c.state_building_construction_of_state(s))
		found = found || good_passes(filter, c.factory_type.output[c.state_building_construction.type[k]]);
	return found;
}

// Points into the window's own bit vector, so use it at once and don't store it. It is null while
// there is no production window, which good_passes reads as no filter at all.
goods_filter_bits const* window_filter(sys::state& state) {
	auto* w = production_window_of(state);
	return w ? &w->goods_filter : nullptr;
}

} // namespace

// Hides a good only when its bit exists and is off. A null filter, a null good and a good past the
// end of the filter all pass, so a factory type without an output stays listed.
bool good_passes(goods_filter_bits const* filter, dcon::commodity_id good) noexcept {
	if(!filter || !good)
		return true;
	auto const i = size_t(good.index());
	return i >= filter->size() || (*filter)[i];
}

// Orders two states by the displayed names of their definitions. Both texts are looked up again in
// each comparison, so the cost grows with the number of comparisons of the sort.
bool state_name_less(sys::state const& state, dcon::state_instance_id a, dcon::state_instance_id b) {
	auto const& c = state.container;
	auto const na = text::key_to_plain_string(state, c.state_definition.name[c.state_instance.definition[a]]);
	auto const nb = text::key_to_plain_string(state, c.state_definition.name[c.state_instance.definition[b]]);
	// The characters are compared as unsigned bytes, so a byte such as 0xE9 counts as 233 and
	// sorts after the ASCII letters on each platform, whether char is signed there or not.
	return std::lexicographical_compare(na.begin(), na.end(), nb.begin(), nb.end(),
		[](char x, char y) { return uint8_t(x) < uint8_t(y); });
}

// True when a comes before b in a list that runs from the best railroads down. Equal averages give
// false both ways, which a stable sort needs to keep ties in place.
bool state_average_railroad_greater(sys::state const& state, dcon::state_instance_id a, dcon::state_instance_id b) {
	return average_railroad(state, a) > average_railroad(state, b);
}

// Fills out with the states of n to be listed, then sorts them. The vector is cleared before n is
// tested, so a null nation leaves an empty list and not the previous one.
void production_state_list(sys::state const& state, std::vector<dcon::state_instance_id>& out, dcon::nation_id n,
		bool show_empty, production_order order, goods_filter_bits const* filter) {
	out.clear();
	auto const& c = state.container;
	if(!n)
		return;
	for(auto ownership : c.state_ownership_of_nation(n)) {
		auto const s = dcon::state_instance_id(ownership);
		bool const colonial = c.province.is_colonial.get(c.state_instance.capital[s]);
		// With show_empty on, each state whose capital is not colonial is listed, even if the
		// filter hides all its factories. A colonial state, or any state with show_empty off,
		// needs a factory or construction whose good is shown.
		if((show_empty && !colonial) || state_has_visible_factory(state, s, filter))
			out.push_back(s);
	}
	// Sorts by a key with the largest first. The sort is stable, so states with equal keys keep
	// the order in which the nation lists them, and rows don't swap places between updates without
	// cause.
	auto by = [&](auto key) {
		std::stable_sort(out.begin(), out.end(), [&](auto a, auto b) { return key(a) > key(b); });
	};
	switch(order) {
	case production_order::name:
		std::stable_sort(out.begin(), out.end(), [&](auto a, auto b) { return state_name_less(state, a, b); });
		break;
	case production_order::factories:
		by([&](dcon::state_instance_id s) { return economy::state_factory_count(state, s); });
		break;
	case production_order::primary_workers:
		by([&](dcon::state_instance_id s) { return pop_type_in_state(state, s, state.culture_definitions.primary_factory_worker); });
		break;
	case production_order::secondary_workers:
		by([&](dcon::state_instance_id s) { return pop_type_in_state(state, s, state.culture_definitions.secondary_factory_worker); });
		break;
	case production_order::capitalists:
		by([&](dcon::state_instance_id s) { return capitalist_share(state, s); });
		break;
	case production_order::railroads:
		std::stable_sort(out.begin(), out.end(), [&](auto a, auto b) { return state_average_railroad_greater(state, a, b); });
		break;
	// The key is the id of the focus, not its name or strength: states with the same focus end up
	// side by side, and states without one, whose id value is 0, come last.
	case production_order::focus:
		by([&](dcon::state_instance_id s) { return int32_t(c.state_instance.owner_focus[s].value); });
		break;
	default:
		break;
	}
}

// The average railroad level times the infrastructure that one level gives. At 0.2 per level, a
// state whose provinces average level 1.5 has 0.3.
float state_average_infrastructure(sys::state const& state, dcon::state_instance_id s) noexcept {
	float const per_level =
		state.economy_definitions.building_definitions[size_t(economy::province_building_type::railroad)].infrastructure;
	return average_railroad(state, s) * per_level;
}

// Three decimals, except that a value too small to show is marked as not quite zero. The test is
// on the value and not on the rounded text: 0.0007 becomes ">0.000", although "%.3f" would print
// 0.001.
std::string average_infrastructure_text(float value) {
	if(value == 0.0f)
		return "0.000";
	if(value > 0.0f && value < 0.001f)
		return ">0.000";
	if(value < 0.0f && value > -0.001f)
		return "<0.000";
	// Large enough for the longest float in this format: a sign, 39 digits, the point and three
	// decimals.
	char buffer[64];
	std::snprintf(buffer, sizeof(buffer), "%.3f", double(value));
	return buffer;
}

// ---- the factory slots ----

size_t fill_production_slots(sys::state const& state, dcon::state_instance_id s, std::vector<production_slot>& slots,
		goods_filter_bits const* filter) {
	// Fills the slots in a fixed order: new constructions, then upgrades, then standing factories.
	// The size of the vector is the limit and is not changed here. The return value is the number
	// of slots in use, which are the first ones; the rest are reset to empty.
	auto const& c = state.container;
	size_t const limit = slots.size();
	for(auto& slot : slots)
		slot = production_slot{};
	if(!s)
		return 0;
	// Indexed by factory type and set by the two construction passes. It stops a type under
	// construction or upgrade from taking a second slot.
	std::vector<bool> placed(c.factory_type_size() + 1, false);
	size_t used = 0;
	// The one test for all three sources: a real type, not yet taken by a construction or upgrade,
	// making a good that the filter shows.
	auto type_free = [&](dcon::factory_type_id t) {
		return t && !placed[size_t(t.index())] && good_passes(filter, c.factory_type.output[t]);
	};
	// The same list is walked twice, first for new factories and then for upgrades, so that new
	// ones come first however the list is ordered.
	for(int32_t pass = 0; pass < 2; ++pass) {
		bool const upgrades = pass == 1;
		for(auto k : c.state_building_construction_of_state(s)) {
			if(c.state_building_construction.is_upgrade.get(k) != upgrades)
				continue;
			auto const t = c.state_building_construction.type[k];
			if(!type_free(t) || used >= limit)
				continue;
			production_slot slot;
			slot.type = t;
			slot.progress = economy::state_building_construction_progress(state, k);
			slot.kind = upgrades ? production_slot_kind::upgrade : production_slot_kind::construction;
			if(upgrades) {
				// A construction record names a type, not a factory, so the factory being upgraded
				// is found by its type among the state's provinces. Without it the slot's controls
				// would get a null factory. New constructions keep the null id, as nothing stands
				// yet.
				for_each_owned_province(state, s, [&](dcon::province_id p) {
					for(auto fl : c.factory_location_of_province(p)) {
						if(c.factory.building_type[dcon::factory_id(fl)] == t)
							slot.factory = dcon::factory_id(fl);
					}
				});
			}
			placed[size_t(t.index())] = true;
			slots[used++] = slot;
		}
	}
	// Standing factories take what room is left. One that is being upgraded is passed over because
	// its type is marked as placed. With 8 slots, two constructions, one upgrade and six factories
	// including the upgraded one, the slots hold 2 + 1 + 5.
	for_each_owned_province(state, s, [&](dcon::province_id p) {
		for(auto fl : c.factory_location_of_province(p)) {
			auto const f = dcon::factory_id(fl);
			if(used < limit && type_free(c.factory.building_type[f]))
				slots[used++] = production_slot{f, 0.0f, c.factory.building_type[f], production_slot_kind::factory};
		}
	});
	return used;
}

namespace {

// Makes the numbered children: "input_2" is kept in inputs[2] and "input_2_lack2" in lacks[2]. The
// number is limited to input_slots - 1, which keeps the index inside both arrays. The arrays only
// point at the elements; ownership goes to the caller. Other names give null.
owned_element input_or_lack(factory_info& info, sys::state& state, std::string_view name, element_definition_id id) {
	if(auto const lack = number_after_prefix(name, "input_", "_lack2", factory_info::input_slots - 1)) {
		auto made = make_element<image>(state, id);
		info.lacks[*lack] = made.get();
		return made;
	}
	if(auto const input = number_after_prefix(name, "input_", "", factory_info::input_slots - 1)) {
		auto made = make_element<factory_input_icon>(state, id);
		info.inputs[*input] = made.get();
		return made;
	}
	return nullptr;
}

// Gives both progress bars a maker of the shape the table below expects. The flag tells the bar
// whether it belongs to a new construction or to an upgrade.
template<bool Construction>
owned_element progress_child(factory_info&, sys::state& state, element_definition_id id) {
	return make_element<slot_progress_bar>(state, id, Construction);
}
// The front button of "open_close" closes a running factory, the back one under it reopens a
// closed one.
owned_element open_close_child(factory_info& info, sys::state& state, element_definition_id id) {
	// One definition yields two elements. The reopen button is returned and added by the caller
	// like other children, while the close button is added here, so its parent has to be set by
	// hand. The raw pointer is taken before the move, since close is empty afterwards.
	auto reopen = make_element<factory_reopen_button>(state, id);
	if(auto close = make_element<factory_close_button>(state, id)) {
		close->parent = &info;
		info.close_button = close.get();
		info.add_child_to_front(std::move(close));
	}
	return reopen;
}

// Maps the names in the interface definition to the elements made for them. The numbered input
// names are not listed here; factory_info::make_child tries them after this table. The two closed
// texts are given invisible elements.
constexpr child_row<factory_info> factory_info_children[] = {
	{"employment_ratio", &child_of<factory_info, factory_employment_icon>},
	{"priority", &child_of<factory_info, factory_priority_button>},
	{"upgrade", &child_of<factory_info, factory_upgrade_button>},
	{"subsidise", &child_of<factory_info, factory_subsidise_button>},
	{"delete_factory", &child_of<factory_info, factory_delete_button>},
	{"open_close", &open_close_child},
	{"build_factory_progress", &progress_child<true>},
	{"upgrade_factory_progress", &progress_child<false>},
	{"prod_cancel_progress", &child_of<factory_info, cancel_factory_construction_button>},
	{"level", &child_of<factory_info, factory_level_text>},
	{"income", &child_of<factory_info, factory_profit_text>},
	{"income_icon", &child_of<factory_info, factory_profit_icon>},
	{"output", &child_of<factory_info, commodity_icon>},
	{"prod_factory_bg", &child_of<factory_info, factory_stats_image>},
	{"closed_overlay", &child_of<factory_info, invisible_element>},
	{"factory_closed_text", &child_of<factory_info, invisible_element>},
};
// Checked when compiling, so a name entered twice breaks the build instead of leaving one of its
// rows without effect.
static_assert(child_names_unique(factory_info_children));

// Gathers the children that exist and skips missing names, so a group holds no null pointers and
// show_group can use its entries untested. The pointers don't own anything; the window's children
// must not be removed while a group refers to them.
void collect(sys::state& state, element& window, std::initializer_list<std::string_view> names, std::vector<element*>& out) {
	for(auto name : names) {
		if(auto* e = window.find_child_by_name(state, name))
			out.push_back(e);
	}
}
void show_group(sys::state& state, std::vector<element*> const& group, bool shown) {
	for(auto* e : group)
		e->set_visible(state, shown);
}

} // namespace

owned_element factory_info::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	if(auto made = make_child_from<factory_info>(factory_info_children, *this, state, name, id))
		return made;
	return input_or_lack(*this, state, name, id);
}

void factory_info::on_create(sys::state& state) {
	// The base call comes first because it creates the children; searched earlier, the groups
	// would stay empty.
	window::on_create(state);
	collect(state, *this, {"level", "income", "income_icon", "employment_ratio", "priority", "upgrade", "subsidise"},
		factory_group);
	collect(state, *this, {"upgrade_factory_progress", "progress_overlay_16_64"}, upgrade_group);
	collect(state, *this, {"prod_factory_inprogress_bg", "build_factory_progress", "prod_cancel_progress"}, construction_group);
	collect(state, *this, {"delete_factory"}, closed_group);
	// The back "open_close" (reopen) belongs to the closed group, the front one (close) to the factory group.
	for(int32_t i = 0; auto* e = child_at(i); ++i) {
		// Both buttons stem from the same definition and so share a name. A search by name can't
		// tell them apart, so the type is tested.
		if(dynamic_cast<factory_reopen_button*>(e))
			closed_group.push_back(e);
	}
	if(close_button)
		factory_group.push_back(close_button);
}

// The info holds no slot of its own but asks its parent for it by index each time.
// factory_info_bounds writes the answer into the query, which is why the result is read back from
// q. Without a parent or an answer the slot is an empty one.
production_slot factory_info::slot(sys::state& state) {
	typed_payload q(production_slot_query{slot_index, production_slot{}});
	if(parent)
		(void)parent->on_message(state, q);
	auto const* answer = q.get<production_slot_query>();
	return answer ? answer->slot : production_slot{};
}

// Shows the parts that fit the kind of slot. A construction hides the factory's own controls and
// shows its progress and cancel button; an upgrade keeps the controls and adds its progress bar
// over them.
void factory_info::on_update(sys::state& state) {
	if(!parent)
		return;
	auto const& c = state.container;
	auto const s = slot(state);
	auto const n = query_up<dcon::nation_id>(state, parent);
	bool const building = s.kind == production_slot_kind::construction;
	bool const upgrading = s.kind == production_slot_kind::upgrade;
	show_group(state, factory_group, !building);
	show_group(state, upgrade_group, upgrading);
	show_group(state, construction_group, building);
	// A factory counts as closed when its production scale is practically zero. The kind is tested
	// too, so one being upgraded isn't shown as closed here, whatever its scale.
	bool const closed = s.kind == production_slot_kind::factory && s.factory && c.factory.production_scale[s.factory] < 0.0001f;
	show_group(state, closed_group, closed);
	auto const t = s.type;
	auto const& needs = c.factory_type.inputs[t];
	for(uint32_t i = 0; i < input_slots; ++i) {
		auto const g = t ? dcon::commodity_id::from_value(needs.commodity_type[i]) : dcon::commodity_id{};
		// Unused inputs have no good, and an id past the commodity table is treated in the same
		// way. Both the icon lookup here and the demand lookup below rely on this test.
		bool const real = g && uint32_t(g.index()) < c.commodity_size();
		if(inputs[i]) {
			inputs[i]->good = real ? g : dcon::commodity_id{};
			inputs[i]->frame = real ? int32_t(c.commodity.icon[g]) : 0;
			inputs[i]->set_visible(state, real);
		}
		if(lacks[i]) {
			// The warning appears when less than half of the nation's demand for the good is met:
			// 0.49 shows it, 0.5 does not. Without a nation there is nothing to look up and it
			// stays hidden.
			bool const lacking = real && n && c.nation.demand_satisfaction.get(n, g) < 0.5f;
			lacks[i]->set_visible(state, lacking);
		}
	}
	// Kept so that on_message can tell the child icons which good is made; an empty slot resets it
	// to null.
	output = t ? c.factory_type.output[t] : dcon::commodity_id{};
}

// Answers the questions of the children about their factory, its output and its province. A slot
// under new construction answers with a null factory and a null province. Other messages are left
// unseen, for the elements further up.
message_result factory_info::on_message(sys::state& state, typed_payload& payload) {
	if(answer(payload, [&] { return slot(state).factory; })
			|| answer(payload, dcon::commodity_id(output))
			|| answer(payload, [&] {
				auto const f = slot(state).factory;
				return f ? state.container.factory_get_province(f) : dcon::province_id{};
			}))
		return message_result::consumed;
	return message_result::unseen;
}

void factory_info_bounds::on_create(sys::state& state) {
	window::on_create(state);
	// The define sets both the number of slots, and with it the limit of fill_production_slots,
	// and the number of infos made. Zero gives neither.
	int32_t const n = count_from_define(state.defines.factories_per_state);
	slots.assign(size_t(n), production_slot{});
	auto const id = definition_or_report(state, "factory_info");
	if(!id)
		return;
	int32_t height = 0;
	for(int32_t i = 0; i < n; ++i) {
		auto made = make_element<factory_info>(state, id);
		if(!made)
			break;
		// The index is a single byte, so it is capped at 255 and does not wrap round to the first
		// slots.
		made->slot_index = uint8_t(std::min(i, 255));
		int32_t const w = made->base_data.size_x;
		int32_t const h = made->base_data.size_y;
		height = h;
		// Eight to a row, with the rows overlapping by 26 pixels. The info with i = 10 stands in
		// column 2 of the second row: x is 2 * w, and y is its defined position plus h - 26.
		made->base_data.position_x = int16_t(std::clamp((i % 8) * w, int32_t(INT16_MIN), int32_t(INT16_MAX)));
		made->base_data.position_y = int16_t(std::clamp(made->base_data.position_y + std::max(0, (i / 8) * (h - 26)),
			int32_t(INT16_MIN), int32_t(INT16_MAX)));
		made->parent = this;
		infos.push_back(made.get());
		add_child_to_front(std::move(made));
	}
	// Room for the rows, rounded up and at full height: 8 slots need one row, 9 need two. The
	// clamp keeps the result inside the 16-bit field.
	base_data.size_y = int16_t(std::clamp(base_data.size_y + ((n + 7) / 8) * height, int32_t(0), int32_t(INT16_MAX)));
}

// Hides all infos, then refills the slots and shows as many infos as are in use. Filling comes
// before showing, so an info that asks for its slot gets the new contents and not those of the
// previous update.
void factory_info_bounds::on_update(sys::state& state) {
	for(auto* info : infos)
		info->set_visible(state, false);
	auto const s = query_up<dcon::state_instance_id>(state, parent);
	size_t const used = fill_production_slots(state, s, slots, window_filter(state));
	// Both limits are needed: there may be fewer infos than slots if one could not be made.
	for(size_t i = 0; i < used && i < infos.size(); ++i)
		infos[i]->set_visible(state, true);
}

message_result factory_info_bounds::on_message(sys::state&, typed_payload& payload) {
	// The query is consumed even when the index is out of range; the asker then keeps the empty
	// slot that it put into the query.
	if(auto* q = payload.get<production_slot_query>()) {
		if(q->index < slots.size())
			q->slot = slots[q->index];
		return message_result::consumed;
	}
	return message_result::unseen;
}

// ---- the state rows ----

namespace {

// Asks the row for its state; without one the text is that of zero.
std::string infrastructure_of_row(sys::state& state, element& self) {
	auto const s = query_up<dcon::state_instance_id>(state, self.parent);
	return average_infrastructure_text(s ? state_average_infrastructure(state, s) : 0.0f);
}

// Unemployed, then employed, members of a factory worker type in the row's state.
class state_worker_count_text : public simple_text {
public:
	bool primary = true;
	explicit state_worker_count_text(bool is_primary) noexcept : primary(is_primary) { }
	dcon::pop_type_id type(sys::state const& state) const noexcept {
		return primary ? state.culture_definitions.primary_factory_worker : state.culture_definitions.secondary_factory_worker;
	}
	// The demographics hold the whole type and its employed part, so the unemployed are the
	// difference: 1200 workers with 900 employed leave 300. Without a state both are 0.
	void counts(sys::state& state, float& employed, float& unemployed) {
		auto const s = query_up<dcon::state_instance_id>(state, parent);
		auto const t = type(state);
		employed = s && t ? state_demographic(state, s, demographics::to_employment_key(state, t)) : 0.0f;
		unemployed = (s ? pop_type_in_state(state, s, t) : 0.0f) - employed;
	}
	void on_update(sys::state& state) override {
		float e = 0.0f;
		float u = 0.0f;
		counts(state, e, u);
		// Unemployed stand before the slash and employed after it, while the tooltip names the
		// employed first. Saturating keeps a float outside the 64-bit range from an undefined
		// conversion.
		set_text(state, text::format_large_number(narrowing::saturate(u, INT64_MIN, INT64_MAX)) + "/" +
			text::format_large_number(narrowing::saturate(e, INT64_MIN, INT64_MAX)));
	}
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::rebuilt_after_updates;
	}
	void fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) override {
		float e = 0.0f;
		float u = 0.0f;
		counts(state, e, u);
		text::add_line_with_variable(state, contents, "bramo_factory_worker_1", text::variable::x,
			int64_t(narrowing::saturate(e, INT64_MIN, INT64_MAX)));
		text::add_line_with_variable(state, contents, "bramo_factory_worker_2", text::variable::x,
			int64_t(narrowing::saturate(u, INT64_MIN, INT64_MAX)));
	}
};

// The capitalists' share of the row's state, taken from the same function as the capitalists
// order, so that the figures shown match the sorting.
class state_owner_share_text : public simple_text {
public:
	void on_update(sys::state& state) override {
		auto const s = query_up<dcon::state_instance_id>(state, parent);
		set_text(state, text::format_percentage(s ? capitalist_share(state, s) : 0.0f, 1));
	}
};

bool focus_share_over_limit(sys::state const& state, dcon::state_instance_id s, dcon::national_focus_id f, float share) {
	auto const type = state.container.national_focus.promotion_type[f];
	auto const& cd = state.culture_definitions;
	// The type is tested as well as compared: a focus that promotes no type would otherwise equal
	// a clergy or bureaucrat type left unset in the game's data.
	if(type && type == cd.clergy)
		return share > state.defines.max_clergy_for_literacy;
	// For bureaucrats the state's administration counts, not their share.
	if(type && type == cd.bureaucrats)
		return provinces::state_admin_efficiency(state, s) > state.defines.max_bureaucracy_percentage;
	return false;
}

} // namespace

void new_factory_tooltip(sys::state& state, text::multi_column_layout& contents, dcon::state_instance_id s, dcon::nation_id n) {
	auto const p = state.local_player_nation;
	// Without a state the tooltip stays empty. A null nation is allowed: it counts as uncivilised
	// and as having no rules, so the lines still appear.
	if(!s)
		return;
	auto const& c = state.container;
	text::add_key_name_line(state, contents, "production_build_new_factory_tooltip");
	text::add_line_break_to_layout(state, contents);
	bool const civilised = n && c.nation.is_civilized.get(n);
	text::add_condition_line(state, contents, "factory_condition_1", civilised);
	text::add_condition_line(state, contents, "factory_condition_2", !c.province.is_colonial.get(c.state_instance.capital[s]));
	uint32_t const rules = n ? c.nation.combined_issue_rules[n] : 0;
	// In the player's own nation one rule decides. Abroad there are four conditions instead: the
	// player is a great power and the owner is not, the owner is civilised, its rules allow it,
	// and the two are not at war.
	if(n == p) {
		text::add_condition_line(state, contents, "factory_condition_3", (rules & 1u) != 0);
	} else {
		text::add_condition_line(state, contents, "factory_upgrade_condition_4",
			c.nation.is_great_power.get(p) && !c.nation.is_great_power.get(n));
		text::add_condition_line(state, contents, "factory_upgrade_condition_5", civilised);
		text::add_condition_line(state, contents, "factory_upgrade_condition_6", (rules & (1u << 18)) != 0);
		text::add_condition_line(state, contents, "factory_upgrade_condition_7", !military::are_at_war(state, p, n));
	}
	int32_t const limit = count_from_define(state.defines.factories_per_state);
	// The comparison is strict, because there must be room for one more: with a limit of 8, seven
	// factories pass and eight do not.
	text::add_condition_line_with_variable(state, contents, "factory_condition_4",
		economy::state_factory_count(state, s) < limit, text::variable::val, int64_t(limit));
}

namespace {

// The build button opens the build-new-factory window for the row's state while one factory type
// may be built there.
bool can_build_new_factory(sys::state& state, element& self) {
	auto const s = query_up<dcon::state_instance_id>(state, self.parent);
	auto const& c = state.container;
	bool any = false;
	// Tries the factory types one after another and stops at the first that the command accepts.
	// Testing s in the loop condition means that a row without a state is asked nothing and the
	// button stays off.
	for(uint32_t i = 0; s && i < c.factory_type_size() && !any; ++i) {
		any = command::can_begin_factory_building_construction(state, state.local_player_nation,
			command::factory_building_data{s, dcon::factory_type_id::from_index(i), 0, 0});
	}
	return any;
}
void build_new_factory(sys::state& state, element& self) {
	auto const s = query_up<dcon::state_instance_id>(state, self.parent);
	// The 1 asks for the build window. production_window::on_message stores the state as selected
	// and brings that window to the front.
	if(s && self.parent)
		(void)send_up(self.parent, state, production_selection{s, 1, 0, 0});
}
void build_new_factory_tooltip(sys::state& state, element& self, text::multi_column_layout& contents) {
	// The nation is asked for through the row and not taken to be the player's: in the investment
	// list the answer is the nation invested in, which selects the foreign conditions.
	new_factory_tooltip(state, contents, query_up<dcon::state_instance_id>(state, self.parent),
		query_up<dcon::nation_id>(state, self.parent));
}

// The state's focus: a click opens the focus picker at the button, a right click removes the focus.
class production_state_focus_button : public button {
public:
	void on_update(sys::state& state) override {
		auto const s = query_up<dcon::state_instance_id>(state, parent);
		auto const& c = state.container;
		bool any = false;
		// One focus that the player may set here is enough to enable the button. Without a state
		// the loop doesn't run and the button is disabled.
		for(uint32_t i = 0; s && i < c.national_focus_size() && !any; ++i)
			any = nations::can_set_national_focus(state, state.local_player_nation, s, dcon::national_focus_id::from_index(i));
		disabled = !any;
		auto const f = s ? c.state_instance.owner_focus[s] : dcon::national_focus_id{};
		// Icons are numbered from 1 and frames from 0, so icon 3 shows frame 2. No focus and an
		// icon of 0 both give frame 0.
		frame = f ? std::max(int32_t(c.national_focus.icon[f]) - 1, 0) : 0;
	}
	void button_action(sys::state& state) override {
		auto const s = query_up<dcon::state_instance_id>(state, parent);
		// Build is 0, which makes the window open the focus picker instead of the build window, at
		// the position passed along.
		if(s && parent)
			(void)send_up(parent, state, production_selection{s, 0, base_data.position_x, base_data.position_y});
	}
	void button_right_action(sys::state& state) override {
		auto const s = query_up<dcon::state_instance_id>(state, parent);
		// Setting a null focus removes the present one. The disabled flag comes from the last
		// update, so a right click does nothing where the player can set no focus.
		if(s && !disabled)
			command::post::set_national_focus(state, state.local_player_nation, s, dcon::national_focus_id{});
	}
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::rebuilt_after_updates;
	}
	void fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) override {
		production_focus_tooltip(state, contents, query_up<dcon::state_instance_id>(state, parent));
	}
};

constexpr child_row<production_state_row> row_children[] = {
	{"state_focus", &child_of<production_state_row, production_state_focus_button>},
	{"state_name", &child_of<production_state_row, state_name_text>},
	{"build_new_factory", &action_child<production_state_row, build_new_factory, can_build_new_factory, build_new_factory_tooltip>},
	{"avg_infra_text", &child_of<production_state_row, value_text<&infrastructure_of_row>>},
	{"factory_info_bounds", &child_of<production_state_row, factory_info_bounds>},
};
static_assert(child_names_unique(row_children));

} // namespace

owned_element production_state_row::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	// Handled outside the table because the box of this text is also the pattern for the three
	// texts that on_create adds. A copy is kept, so later changes to the element don't affect it.
	if(name == "factory_count") {
		auto made = make_element<state_factory_count_text>(state, id);
		if(made) {
			count_box = made->base_data;
			has_count_box = true;
		}
		return made;
	}
	return make_child_from<production_state_row>(row_children, *this, state, name, id);
}

void production_state_row::on_create(sys::state& state) {
	// Creates the children, and with them count_box, which the rest of this method depends on.
	window::on_create(state);
	int32_t const n = count_from_define(state.defines.factories_per_state);
	if(auto const* slot = definition_of(state, find_definition_by_name(state, "factory_info"))) {
		// The row's defined height already holds one line of eight factories, so only further
		// lines add to it: 8 slots add none, 9 add one. The lower bound of 0 covers a define of
		// zero.
		int32_t const groups = std::max(0, (n + 7) / 8 - 1);
		base_data.size_y = int16_t(std::clamp(base_data.size_y + slot->size_y * groups, int32_t(0), int32_t(INT16_MAX)));
	}
	if(!has_count_box)
		return;
	// The x position of this definition is used as the distance between columns. With 60 the texts
	// stand at 500, 560 and 620; if the definition is missing, the distance is 0.
	auto const* offset = definition_of(state, definition_or_report(state, "sort_by_pop_template_offset"));
	int32_t const d = offset ? offset->position_x : 0;
	// These texts are built directly and have no definition of their own, so their box, on_create
	// and parent are supplied here. They differ from the factory count only in x and in the
	// cleared name.
	auto place = [&](auto made, int32_t x) {
		made->base_data = count_box;
		made->base_data.name = 0; // not found as the count itself
		made->base_data.position_x = int16_t(std::clamp(x, int32_t(INT16_MIN), int32_t(INT16_MAX)));
		made->on_create(state);
		made->parent = this;
		add_child_to_front(std::move(made));
	};
	place(std::make_unique<state_worker_count_text>(true), 500);
	place(std::make_unique<state_worker_count_text>(false), 500 + d);
	place(std::make_unique<state_owner_share_text>(), 500 + 2 * d);
}

// Builds the list afresh on each update from what the window answers: whether empty states are
// shown, and the nation. The investment list follows the nation invested in, the other one the
// nation in view. Without a parent the list is emptied, and the rows are still updated.
void production_state_listbox::on_update(sys::state& state) {
	items.clear();
	if(parent) {
		bool const show_empty = query_up<bool>(state, parent);
		auto const n = for_investment ? query_up<investment_target>(state, parent).nation : query_up<dcon::nation_id>(state, parent);
		production_state_list(state, items, n, show_empty, sort_order, window_filter(state));
	}
	update_rows(state);
}

message_result production_state_listbox::on_message(sys::state& state, typed_payload& payload) {
	// Rows and their buttons ask upwards for a nation. In the investment list that has to be the
	// nation invested in, and it must be answered here, since the window answers with a null
	// nation while that page is shown.
	if(for_investment && answer(payload, [&] { return query_up<investment_target>(state, parent).nation; }))
		return message_result::consumed;
	return listbox<production_state_row, dcon::state_instance_id>::on_message(state, payload);
}

// ---- the window ----

bool production_tab_button::is_active(sys::state& state) {
	// The window answers with the number of its current page, so the buttons keep no state of
	// their own that could differ from it.
	return parent && query_up<list_filter_state>(state, parent).value == uint8_t(tab);
}
void production_tab_button::button_action(sys::state& state) {
	if(parent)
		(void)send_up(parent, state, production_window_tab{tab});
}
ui::click_sound production_tab_button::click_sound(sys::state&, int32_t, int32_t) {
	return ui::click_sound::subtab;
}

namespace {

// Makes a tab button with its page already set, so one button class serves all four tabs.
template<production_tab Tab>
constexpr auto tab_child = &child_with<production_window, production_tab_button, member_is<&production_tab_button::tab, Tab>>;
// The two lists share a class. The flag decides which nation a list follows and which of the
// window's pointers refers to it; the window uses those pointers to pass on a new sort order. A
// missing definition gives no list and leaves the pointer null.
template<bool Investment>
owned_element state_list_child(production_window& w, sys::state& state, element_definition_id id) {
	auto made = std::make_unique<production_state_listbox>();
	auto const* d = definition_of(state, id);
	if(!d)
		return nullptr;
	made->for_investment = Investment;
	made->base_data = *d;
	element::set_size_from_sprite(state, made->base_data);
	made->on_create(state);
	(Investment ? w.invest_state_list : w.state_list) = made.get();
	return made;
}

constexpr child_row<production_window> production_children[] = {
	{"main_bg", &child_of<production_window, image>},
	{"prod_bg", &child_of<production_window, image>},
	{"close_button", &child_of<production_window, generic_close_button>},
	{"tab_factories", tab_child<production_tab::factories>},
	{"tab_invest", tab_child<production_tab::investments>},
	{"tab_popprojects", tab_child<production_tab::pop_projects>},
	{"tab_goodsproduction", tab_child<production_tab::goods_production>},
	{"tab_factories_text", &child_of<production_window, invisible_element>},
	{"tab_invest_text", &child_of<production_window, invisible_element>},
	{"tab_goodsproduction_text", &child_of<production_window, invisible_element>},
	{"tab_popprojects_text", &child_of<production_window, invisible_element>},
	{"factory_buttons", &child_of<production_window, factory_buttons_window>},
	{"pop_sort_buttons", &child_of<production_window, pop_sort_buttons_window>},
	{"project_listbox", &child_of<production_window, pop_project_listbox>},
	{"state_listbox", &state_list_child<false>},
	{"state_listbox_invest", &state_list_child<true>},
	{"investment_browser", &child_of<production_window, investment_browser>},
	{"invest_buttons", &child_of<production_window, invest_buttons_window>},
};
static_assert(child_names_unique(production_children));

} // namespace

owned_element production_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<production_window>(production_children, *this, state, name, id);
}

void production_window::on_create(sys::state& state) {
	window::on_create(state);
	// One entry per good, by index, and all shown at first.
	goods_filter.assign(state.container.commodity_size(), true);
	// A group holds the elements of one page and is switched as a whole by show_tab. The groups
	// have to be filled before show_tab is first called at the end; an element left out of them
	// would stay visible on all pages.
	collect(state, *this, {"factory_buttons", "state_listbox", "pop_sort_buttons"}, factories_group);
	collect(state, *this, {"investment_browser"}, browser_group);
	collect(state, *this, {"sort_by_state", "sort_by_projects", "sort_by_completion", "sort_by_projecteers", "project_listbox"},
		projects_group);
	collect(state, *this, {"invest_buttons", "state_listbox_invest"}, investment_group);
	build_goods_production_view(state, *this, goods_group);
	for(auto name : {"tab_factories_text", "tab_invest_text", "tab_goodsproduction_text", "tab_popprojects_text"}) {
		if(auto* e = find_child_by_name(state, name))
			e->set_visible(state, false);
	}
	// This dialog and the two below have definitions of their own and are not children in the
	// window's definition. They are made by name, and their parent is set so that their questions
	// reach this window. If one is missing, that is reported and the window works without it.
	if(auto focus = make_element_by_name<national_focus_window>(state, "state_focus_window")) {
		focus_window = focus.get();
		focus->parent = this;
		focus->set_visible(state, false);
		add_child_to_front(std::move(focus));
	} else {
		report_missing_definition(state, "state_focus_window");
	}
	if(auto build = make_element_by_name<build_factory_window>(state, "build_factory")) {
		build_window = build.get();
		build->parent = this;
		add_child_to_front(std::move(build));
	} else {
		report_missing_definition(state, "build_factory");
	}
	if(auto project = make_element_by_name<invest_project_window>(state, "invest_project_window")) {
		project->parent = this;
		add_child_to_front(std::move(project));
	} else {
		report_missing_definition(state, "invest_project_window");
	}
	// Brings the pages into a consistent state while the window itself stays hidden until it is
	// opened.
	show_tab(state, production_tab::factories);
	set_visible(state, false);
}

void production_window::show_tab(sys::state& state, production_tab tab) {
	// Set before the groups change, so a tab button updated along the way already gets the new
	// page.
	current_tab = tab;
	// All groups are hidden first and one is shown afterwards. The investments page starts with
	// the browser; the group for a single nation appears only through open_foreign_investment. A
	// value outside the enum leaves all pages hidden.
	for(auto* group : {&factories_group, &browser_group, &projects_group, &goods_group, &investment_group})
		show_group(state, *group, false);
	switch(tab) {
	case production_tab::factories:
		show_group(state, factories_group, true);
		break;
	case production_tab::investments:
		show_group(state, browser_group, true);
		break;
	case production_tab::pop_projects:
		show_group(state, projects_group, true);
		break;
	case production_tab::goods_production:
		show_group(state, goods_group, true);
		break;
	default:
		break;
	}
}

message_result production_window::on_broadcast(sys::state& state, typed_payload& payload) {
	if(!payload.holds<game_replaced>())
		return message_result::unseen;
	// Ids from the previous game may mean something else, or nothing, in the new one, so the
	// selection is dropped and the dialogs that work on it are closed.
	selected_state = dcon::state_instance_id{};
	for(auto* dialog : { build_window, static_cast<element*>(focus_window) })
		if(dialog)
			dialog->set_visible(state, false);
	// The nation invested in goes too; its page gives way to the browser.
	investment_nation = dcon::nation_id{};
	// The first element stands for the whole group, as its members are shown and hidden together.
	// The group may be empty if the definitions lack its elements, hence the test before front().
	if(!investment_group.empty() && investment_group.front()->is_visible())
		show_tab(state, production_tab::investments);
	// Reported as seen and not as consumed, since a broadcast is meant for other windows too.
	return message_result::seen;
}

message_result production_window::on_message(sys::state& state, typed_payload& payload) {
	// Runs as two of the window's own messages. The page comes first because it sets
	// investment_nation, which the refresh at the end of the selection reads. A null state changes
	// nothing but is still consumed.
	if(auto const* at = payload.get<production_at_state>()) {
		if(auto const s = at->state) {
			auto const owner = state.container.state_ownership.nation[s];
			typed_payload page = owner == state.local_player_nation ? typed_payload(production_window_tab{production_tab::factories})
																	: typed_payload(open_foreign_investment{owner});
			(void)on_message(state, page);
			typed_payload select(production_selection{s, 1, 0, 0});
			(void)on_message(state, select);
		}
		return message_result::consumed;
	}
	if(auto const* t = payload.get<production_window_tab>()) {
		show_tab(state, t->tab);
		return message_result::consumed;
	}
	// The tab buttons ask which page is shown.
	if(answer(payload, list_filter_state{uint8_t(current_tab)})
			|| answer(payload, investment_target{investment_nation}))
		return message_result::consumed;
	if(auto const* o = payload.get<open_foreign_investment>()) {
		investment_nation = o->nation;
		// show_tab brings up the browser, which then gives way to the nation's own page. The
		// current tab remains investments, so its button stays active.
		show_tab(state, production_tab::investments);
		show_group(state, browser_group, false);
		show_group(state, investment_group, true);
		return message_result::consumed;
	}
	if(auto const* o = payload.get<production_sort_order>()) {
		// Both lists take the new order, but only a visible one is rebuilt now; a hidden one sorts
		// by it at its next update.
		for(auto* list : {state_list, invest_state_list}) {
			if(!list)
				continue;
			list->sort_order = o->order;
			if(list->is_visible())
				list->dispatch_update(state);
		}
		return message_result::unseen;
	}
	if(answer(payload, dcon::state_instance_id(selected_state)))
		return message_result::consumed;
	if(auto const* sel = payload.get<production_selection>()) {
		// Stored before a dialog opens, and the refresh comes last, so the dialogs and the rest of
		// the window read the new state.
		selected_state = sel->state;
		if(sel->build && build_window) {
			build_window->set_visible(state, true);
			move_child_to_front(build_window);
		}
		if(!sel->build && focus_window) {
			focus_window->base_data.position_x = sel->x;
			focus_window->base_data.position_y = sel->y;
			focus_window->set_visible(state, true);
			move_child_to_front(focus_window);
		}
		dispatch_update(state);
		return message_result::consumed;
	}
	// A plain bool stands for the show-empty switch. An element below that asks for some other
	// bool must get its answer before the question reaches this window.
	if(answer(payload, bool(show_empty_states)))
		return message_result::consumed;
	if(auto const* b = payload.get<bool_setting>()) {
		show_empty_states = b->value;
		dispatch_update(state);
		return message_result::consumed;
	}
	if(auto* q = payload.get<commodity_filter_query>()) {
		// The answer is written into the query itself. A commodity of 0 is the null good, which
		// good_passes reports as shown.
		q->shown = good_passes(&goods_filter, dcon::commodity_id::from_value(q->commodity));
		return message_result::consumed;
	}
	if(auto const* a = payload.get<commodity_filter_set_all>()) {
		// Bounded by both sizes, as the filter was sized when the window was created.
		size_t const goods = std::min(goods_filter.size(), size_t(state.container.commodity_size()));
		bool changed = false;
		for(size_t i = 0; i < goods; ++i) {
			if(goods_filter[i] != a->shown) {
				goods_filter[i] = a->shown;
				changed = true;
			}
		}
		// One refresh for the whole change, and none if all goods already had the wanted setting.
		if(changed)
			dispatch_update(state);
		return message_result::consumed;
	}
	if(auto const* t = payload.get<commodity_filter_toggle>()) {
		// The message carries the id's value, which is one more than the index: 5 flips entry 4.
		// Testing for 0 first keeps the subtraction from giving a negative index.
		if(t->commodity > 0 && size_t(t->commodity - 1) < goods_filter.size()) {
			goods_filter[t->commodity - 1] = !goods_filter[t->commodity - 1];
			dispatch_update(state);
		}
		return message_result::consumed;
	}
	// While a foreign nation's page is shown the window does not pass itself off as the player's:
	// a nation question that gets this far is answered with null. Rows of the investment list are
	// answered by the list before that.
	bool const investing = !investment_group.empty() && investment_group.front()->is_visible();
	if(answer(payload, investing ? dcon::nation_id{} : dcon::nation_id(state.local_player_nation)))
		return message_result::consumed;
	return message_result::unseen;
}

// Null when the registry holds no production window, so callers have to test the result.
production_window* production_window_of(sys::state& state) noexcept {
	return dynamic_cast<production_window*>(window_of(state, window_id::production));
}

owned_element make_production_window(sys::state& state, element_definition_id definition) {
	return make_element<production_window>(state, definition);
}

// Computes the promotion share and leaves the comparison to focus_share_over_limit. Its signature
// must keep matching what state_focus_tooltip takes, as it is handed over as a function pointer
// below. A null focus is not over a limit.
bool production_focus_over_limit(sys::state const& state, dcon::state_instance_id s, dcon::national_focus_id f) {
	return f && focus_share_over_limit(state, s, f, focus_promotion_share(state, s, f));
}

void production_focus_tooltip(sys::state& state, text::layout_base& contents, dcon::state_instance_id s) {
	// The id may come from another window and belong to a state that no longer exists, so it is
	// checked against the container and not just for null.
	if(s && state.container.state_instance_is_valid(s))
		state_focus_tooltip(state, contents, s, &production_focus_over_limit);
}

} // namespace ui

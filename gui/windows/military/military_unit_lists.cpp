// The military window's army and navy lists: the units, then those in the making, their counts, and
// the build button that hands both lists over to the unit-building window.
#include <algorithm>
#include <type_traits>

#include "commands/economy.hpp"
#include "core/definitions/game_definitions.hpp"
#include "core/state.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/windows/military/military_window.hpp"
#include "gui/windows/units/unit_building.hpp"
#include "text/formats.hpp"
#include "text/layout.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"

namespace ui {

namespace {

// Compile-time switch between the two lists. The templates below branch on it with if constexpr,
// so an Entry other than navy_list_entry takes the army branch.
template<typename Entry>
constexpr bool navy_list = std::is_same_v<Entry, navy_list_entry>;

// Left undefined on purpose of the type system: an entry type without its own specialisation fails
// to compile as soon as its keys are used.
template<typename Entry>
struct list_keys;
template<>
struct list_keys<army_list_entry> {
	static constexpr std::string_view count = "military_army_count_tooltip";
	static constexpr std::string_view label = "military_build_army_label";
	static constexpr std::string_view tooltip = "military_build_army_tooltip";
};
template<>
struct list_keys<navy_list_entry> {
	static constexpr std::string_view count = "military_navy_count_tooltip";
	static constexpr std::string_view label = "military_build_navy_label";
	static constexpr std::string_view tooltip = "military_build_navy_tooltip";
};

// Asks the elements from start upwards for a nation. An id whose nation no longer exists comes
// back as the null id, so callers need only test for null.
dcon::nation_id list_nation(sys::state& state, element* start) {
	auto const n = query_up<dcon::nation_id>(state, start);
	return n && state.container.nation_is_valid(n) ? n : dcon::nation_id{};
}

// Walks the range to count it, so the cost grows with the number of items.
int32_t count_of(auto&& range) {
	int32_t count = 0;
	for([[maybe_unused]] auto item : range)
		++count;
	return count;
}

// Counts by controller. The null id gives 0 before a relation is looked up with it.
template<typename Entry>
int32_t unit_count(sys::state const& state, dcon::nation_id n) {
	if(!n)
		return 0;
	if constexpr(navy_list<Entry>)
		return count_of(state.container.navy_control_of_controller(n));
	else
		return count_of(state.container.army_control_of_controller(n));
}

// Counts the same construction records that military_unit_listbox turns into rows, one for each
// record.
template<typename Entry>
int32_t construction_count(sys::state const& state, dcon::nation_id n) {
	if(!n)
		return 0;
	if constexpr(navy_list<Entry>)
		return count_of(state.container.province_naval_construction_of_nation(n));
	else
		return count_of(state.container.province_land_construction_of_nation(n));
}

template<typename Entry>
class unit_count_text : public simple_text {
public:
	void on_update(sys::state& state) override {
		set_text(state, text::format_large_number(unit_count<Entry>(state, list_nation(state, parent))));
	}
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::rebuilt_after_updates;
	}
	// Counts again instead of reading the label back, so the tooltip carries the plain number and
	// not the formatted text.
	void fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) override {
		auto box = text::open_layout_box(contents, 0);
		text::add_key_name_text_with_variable_to_box(state, contents, box, list_keys<Entry>::count, text::variable::value,
			text::substitution{int64_t(unit_count<Entry>(state, list_nation(state, parent)))});
		contents.close_box(box);
	}
};

template<typename Entry>
class under_construction_text : public simple_text {
public:
	// Reads the local player's nation directly, as the build button does, and not through the
	// window tree.
	void on_update(sys::state& state) override {
		set_text(state, std::to_string(construction_count<Entry>(state, state.local_player_nation)));
	}
};

// Carries only its tooltip: the lists keep the order they are given.
class unit_sort_button : public button {
public:
	// A view that owns no characters. The keys passed in make_child are string literals, which
	// outlive the button; a temporary string would leave it dangling.
	std::string_view key;
	explicit unit_sort_button(std::string_view k) : key(k) { }
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::rebuilt_after_updates;
	}
	void fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) override {
		text::add_key_name_line(state, contents, key);
	}
};

template<typename Entry>
class build_new_button : public button {
public:
	// Set by on_update and read by fill_tooltip, so the greyed state and the reason shown come
	// from the same check. The tooltip kind asks for a rebuild after updates, which keeps the two
	// in step.
	build_refusal refusal = build_refusal::none;
	void on_update(sys::state& state) override {
		auto const n = state.local_player_nation;
		if constexpr(navy_list<Entry>)
			refusal = navy_build_refusal(state, n);
		else
			refusal = army_build_refusal(state, n);
		disabled = refusal != build_refusal::none;
	}
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::rebuilt_after_updates;
	}
	void fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) override {
		// The two refusals have keys shared by both lists; with no refusal the key comes from
		// list_keys.
		std::string_view const key = refusal == build_refusal::disarmed ? "cantbuild_forcedisarm"
			: refusal == build_refusal::no_unit ? "bramo_no_possible_units"
			: list_keys<Entry>::tooltip;
		// A refusal is shown as a failed condition, the ordinary help as a plain line.
		if(refusal != build_refusal::none)
			text::add_condition_line(state, contents, key, false);
		else
			text::add_key_name_line(state, contents, key);
	}
	// The flag in the payload tells the building window which branch to show: true from the navy
	// list, false from the army list.
	void button_action(sys::state& state) override {
		(void)open_window_with(state, window_id::build_unit_view_large, build_units_mode{navy_list<Entry>});
	}
};

bool owned_by(sys::state const& state, dcon::nation_id n) {
	return n && state.container.nation_is_valid(n);
}

} // namespace

// The order of the checks decides the answer: a missing nation, then disarmament, then regiments
// already in the making, and only then the costly search. A nation that is disarmed while
// regiments are in the making therefore still gets the disarmed reason.
build_refusal army_build_refusal(sys::state const& state, dcon::nation_id n) {
	if(!owned_by(state, n))
		return build_refusal::no_unit;
	auto const& c = state.container;
	auto const until = c.nation.disarmed_until[n];
	// An unset date means no disarmament. The comparison is strict, so on the end date itself the
	// nation may build again.
	if(until && state.current_date < until)
		return build_refusal::disarmed;
	auto const& defs = state.military_definitions.unit_definitions;
	dcon::unit_type_id type;
	// Takes the first available land type that is not tied to a primary culture and stops there,
	// since the loop also tests type. If none fits, type stays null.
	for(size_t i = 0; i < defs.size() && !type; ++i) {
		auto const t = dcon::unit_type_id::from_index(int32_t(i));
		if(defs[i].is_land && !defs[i].primary_culture && unit_available(state, n, t))
			type = t;
	}
	// With something already in the making the answer is none, even when no type was found above,
	// and the search below is skipped.
	if(construction_count<army_list_entry>(state, n) > 0)
		return build_refusal::none;
	if(!type)
		return build_refusal::no_unit;
	uint32_t const cultures = c.culture_size();
	// Tries the one chosen type in each owned province with each culture until the command accepts
	// a combination. With 30 provinces and 100 cultures a refusal costs 3000 checks, while an
	// early hit costs few.
	for(auto p : c.province_ownership_of_nation(n))
		for(uint32_t k = 0; k < cultures; ++k) {
			command::land_unit_construction_data const d{dcon::province_id(p), dcon::culture_id::from_index(int32_t(k)), type};
			if(command::can_start_land_unit_construction(state, n, d))
				return build_refusal::none;
		}
	return build_refusal::no_unit;
}

// Follows the army check up to the disarmament test, then differs: it tries each available naval
// type, needs no culture, and does not look at ships already in the making.
build_refusal navy_build_refusal(sys::state const& state, dcon::nation_id n) {
	if(!owned_by(state, n))
		return build_refusal::no_unit;
	auto const& c = state.container;
	auto const until = c.nation.disarmed_until[n];
	if(until && state.current_date < until)
		return build_refusal::disarmed;
	auto const& defs = state.military_definitions.unit_definitions;
	for(size_t i = 0; i < defs.size(); ++i) {
		auto const t = dcon::unit_type_id::from_index(int32_t(i));
		// Filters before the province loop, so land types and unavailable types cost no province
		// checks.
		if(defs[i].is_land || !unit_available(state, n, t))
			continue;
		for(auto p : c.province_ownership_of_nation(n)) {
			command::naval_unit_construction_data const d{dcon::province_id(p), t};
			if(command::can_start_naval_unit_construction(state, n, d))
				return build_refusal::none;
		}
	}
	return build_refusal::no_unit;
}

// Rebuilds the entries from nothing on each update, so units that are gone drop out without any
// bookkeeping.
template<typename Entry>
void military_unit_listbox<Entry>::on_update(sys::state& state) {
	auto& items = this->items;
	items.clear();
	auto const n = list_nation(state, this->parent);
	if(n) {
		auto const& c = state.container;
		// The id alone is ambiguous, because army 5 and land construction 5 store the same number.
		// The alternative says which kind of id it is, and a reader must test it before turning
		// the number back into one.
		auto push = [&](uint16_t id, uint8_t alternative) {
			Entry e;
			e.id = id;
			e.alternative = alternative;
			items.push_back(e);
		};
		if constexpr(navy_list<Entry>) {
			// Stores the id's raw value and not its index(), so code that rebuilds the id must
			// start from the raw value too.
			for(auto v : c.navy_control_of_controller(n))
				push(uint16_t(dcon::navy_id(v).value), standing_unit);
			for(auto k : c.province_naval_construction_of_nation(n))
				push(uint16_t(dcon::province_naval_construction_id(k).value), ship_in_construction);
		} else {
			for(auto a : c.army_control_of_controller(n))
				push(uint16_t(dcon::army_id(a).value), standing_unit);
			for(auto k : c.province_land_construction_of_nation(n))
				push(uint16_t(dcon::province_land_construction_id(k).value), regiment_in_construction);
		}
	}
	// Runs for a null nation as well, so the rows of an earlier nation are cleared when there is
	// none to show.
	this->update_rows(state);
}

// The table handles children that need only their type. The names after it need a constructor
// argument or some setting up, and a name known to neither gives null.
template<typename Entry>
owned_element military_unit_list_window<Entry>::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	using panel = military_unit_list_window<Entry>;
	static constexpr child_row<panel> children[] = {
		{"current_count", &child_of<panel, unit_count_text<Entry>>},
		{"under_construction", &child_of<panel, under_construction_text<Entry>>},
		{"unit_listbox", &child_of<panel, military_unit_listbox<Entry>>},
	};
	// Stops the build when two rows carry the same name.
	static_assert(child_names_unique(children));
	if(auto made = make_child_from<panel>(children, *this, state, name, id))
		return made;
	if(name == "cut_down_to_size") {
		auto made = make_element<image>(state, id);
		if(made) {
			made->flags |= element::is_invisible_mask;
			// Keeps a plain pointer while ownership goes back to the caller with made. The pointer
			// is good only as long as the element tree holds the image.
			cut_down_to_size = made.get();
		}
		return made;
	}
	if(name == "sort_name")
		return make_element<unit_sort_button>(state, id, "military_sort_by_name_tooltip");
	if(name == "sort_strength")
		return make_element<unit_sort_button>(state, id, "military_sort_by_strength_tooltip");
	if(name == "build_new") {
		auto made = make_element<build_new_button<Entry>>(state, id);
		// The label does not depend on the nation, so it is set once here and not in on_update.
		if(made)
			made->set_button_text(state, text::key_name_to_plain_string(state, list_keys<Entry>::label));
		return made;
	}
	return nullptr;
}

// The member bodies are in this source file, so other files can link only against the instances
// named here. A third entry type would need its own two lines, as well as a list_keys
// specialisation.
template class military_unit_listbox<army_list_entry>;
template class military_unit_listbox<navy_list_entry>;
template class military_unit_list_window<army_list_entry>;
template class military_unit_list_window<navy_list_entry>;

} // namespace ui

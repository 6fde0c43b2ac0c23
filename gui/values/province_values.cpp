// The value texts of a state and a province, and the RGO's texts with their goods tooltips.
#include "gui/values/province_values.hpp"

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "gamerules/economy/production.hpp"
#include "gamerules/narrowing.hpp"
#include "gamerules/provinces/provinces.hpp"
#include "gui/framework/typed_payload.hpp"
#include "descriptions/descriptions.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "queries/demographics.hpp"
#include "text/formats.hpp"
#include "text/layout_text.hpp"
#include "text/names.hpp"
#include "text/resolved.hpp"

namespace ui {

namespace {

// Turns the figures and names of a state or province into one-line texts and tooltips. The
// on_update of the two base classes asks the ancestors for an id and hands it to the virtual
// value_text, so a derived text only has to build a string. That id may be null, so the overrides
// check it with valid before they read a column, and fall back to an empty string or a formatted
// 0. The goods tooltips walk the commodities and write a table_line for those that pass a
// threshold.
bool valid(sys::state const& state, dcon::province_id p) noexcept {
	return p && uint32_t(p.index()) < state.container.province_size();
}
bool valid(sys::state const& state, dcon::state_instance_id s) noexcept {
	return state.container.state_instance_is_valid(s);
}

// Only the row is checked here, not the province: callers pass an id that valid has already
// accepted. A row beyond the table reads as 0, so a table without rows gives 0 throughout.
float province_demographic(sys::state const& state, dcon::province_id p, int32_t row) {
	auto const& d = state.container.province.demographics;
	return d.key_count() > uint32_t(row) ? d.get(p, demographics::key(row)) : 0.0f;
}

// A weighted population over the total; 0 without population.
float share(sys::state const& state, dcon::province_id p, int32_t row) {
	// Dividing by the total turns a sum over people into an average per person. With 2,000 people
	// and a militancy row of 5,000 the result is 2.5, which is also the figure that
	// province_militancy_text formats. The test on total keeps an empty province from dividing by
	// zero.
	float const total = province_demographic(state, p, demographics::total);
	return total > 0.0f ? province_demographic(state, p, row) / total : 0.0f;
}

// The value is held to the range of int64_t first, because C++ leaves the conversion of a float
// outside the target's range undefined.
std::string large(float v) {
	return text::format_large_number(int64_t(narrowing::saturate(v, INT64_MIN, INT64_MAX)));
}
std::string whole(float v) {
	return text::format_integer(narrowing::saturate(v, INT64_MIN, INT64_MAX));
}

// A per-good value of a province; 0 for a good the column has no row for.
template<typename Column>
float per_good(Column const& column, dcon::province_id p, dcon::commodity_id k) noexcept {
	// An id's value is its index plus one, with 0 for null, so the comparison is "at most" and not
	// "less than". With 40 rows the good at index 39 has the value 40 and is still read, while a
	// value of 41 gives 0.
	return k && k.value <= column.key_count() ? column.get(p, k) : 0.0f;
}
// Calls f for every good, whether or not the province produces it; leaving goods out is up to the
// callback.
template<typename F>
void each_commodity(sys::state const& state, F&& f) {
	uint32_t const count = state.container.commodity_size();
	for(uint32_t i = 0; i < count; ++i)
		f(dcon::commodity_id::from_index(int32_t(i)));
}
std::string commodity_name(sys::state const& state, dcon::commodity_id k) {
	return text::key_to_plain_string(state, state.container.commodity.name[k]);
}
dcon::nation_id owner_of(sys::state const& state, dcon::province_id p) {
	return state.container.province_ownership.nation[p];
}

// One line of a tooltip table: a box whose texts start at fixed offsets from the line's start, the
// last followed by a space.
class table_line {
public:
	table_line(sys::state& state, text::layout_base& writer)
			: state(state), writer(writer), box(text::open_layout_box(writer, 0)), start(box.x_position) { }
	// Offsets count from the start of the line, not from the end of the previous text, so columns
	// line up however long a name is. In a right-to-left layout they run the other way: from a
	// start of 300, an offset of 120 puts the text at 180. Returns the line itself so that calls
	// can be chained.
	table_line& at(int32_t offset, std::string const& value) {
		box.x_position = writer.right_to_left ? start - float(offset) : start + float(offset);
		text::add_unparsed_text_to_box(state, writer, box, value, writer.parameters.default_colour, {});
		return *this;
	}
	// The box opened by the constructor is closed only here, not by a destructor, so a chain of at
	// calls has to end with close.
	void close() {
		text::add_space_to_box(state, writer, box);
		writer.close_box(box);
	}

private:
	sys::state& state;
	text::layout_base& writer;
	// Must stay declared before start: members are initialised in the order of their declaration,
	// and start is read from the newly opened box.
	text::layout_box box;
	float start;
};

// A line for each good whose value in the province is at least 0.0001: its name and the value.
template<typename Column>
void per_good_money_lines(sys::state& state, text::layout_base& writer, dcon::province_id p, Column const& column) {
	each_commodity(state, [&](dcon::commodity_id k) {
		float const v = per_good(column, p, k);
		// Negative values fail this test too, so a good that runs at a loss gets no line in the
		// profit tooltip.
		if(v >= 0.0001f)
			table_line(state, writer).at(0, commodity_name(state, k)).at(120, text::format_money(v)).close();
	});
}

} // namespace

void province_value_text::on_update(sys::state& state) {
	set_text(state, value_text(state, query_up<dcon::province_id>(state, parent)));
}
// Reached only by a text that does not override it, which then stays blank.
std::string province_value_text::value_text(sys::state&, dcon::province_id) {
	return std::string();
}
void state_value_text::on_update(sys::state& state) {
	set_text(state, value_text(state, query_up<dcon::state_instance_id>(state, parent)));
}
std::string state_value_text::value_text(sys::state&, dcon::state_instance_id) {
	return std::string();
}

std::string state_name_text::value_text(sys::state& state, dcon::state_instance_id s) {
	return valid(state, s) ? text::get_dynamic_state_name(state, s) : std::string();
}
std::string state_population_text::value_text(sys::state& state, dcon::state_instance_id s) {
	auto const& d = state.container.state_instance.demographics;
	// A table without rows has no total to read either, so the text shows 0 just as for an invalid
	// state.
	if(!valid(state, s) || d.key_count() == 0)
		return large(0.0f);
	return large(d.get(s, demographics::key(demographics::total)));
}

std::string state_factory_count_text::value_text(sys::state& state, dcon::state_instance_id s) {
	// The allowed number comes from the defines and not from the state, so it shows even without a
	// valid state: with a limit of 8 the text then reads 0/8.
	int32_t const count = valid(state, s) ? economy::state_factory_count(state, s) : 0;
	return text::format_integer(count) + "/" + text::format_integer(narrowing::to_int32(state.defines.factories_per_state));
}
std::string state_admin_efficiency_text::value_text(sys::state& state, dcon::state_instance_id s) {
	float const efficiency = valid(state, s) ? provinces::state_admin_efficiency(state, s) : 0.0f;
	return text::format_percentage(efficiency, 1);
}
std::string state_rgo_owner_share_text::value_text(sys::state& state, dcon::state_instance_id s) {
	float share = 0.0f;
	auto const owners = state.culture_definitions.rgo_owner;
	auto const& d = state.container.state_instance.demographics;
	// Both the pop type and its row are checked before the division, and the share stays 0 if
	// either is absent. With 300 owners among 60,000 people it is 0.005.
	if(valid(state, s) && owners && d.key_count() > uint32_t(demographics::to_key(state, owners).index())) {
		float const total = d.get(s, demographics::key(demographics::total));
		if(total > 0.0f)
			share = d.get(s, demographics::to_key(state, owners)) / total;
	}
	return text::format_percentage(share, 1);
}

std::string province_population_text::value_text(sys::state& state, dcon::province_id p) {
	return large(valid(state, p) ? province_demographic(state, p, demographics::total) : 0.0f);
}
std::string province_militancy_text::value_text(sys::state& state, dcon::province_id p) {
	return text::format_float(valid(state, p) ? share(state, p, demographics::militancy) : 0.0f, 2);
}
std::string province_consciousness_text::value_text(sys::state& state, dcon::province_id p) {
	return text::format_float(valid(state, p) ? share(state, p, demographics::consciousness) : 0.0f, 2);
}
std::string province_literacy_text::value_text(sys::state& state, dcon::province_id p) {
	return text::format_percentage(valid(state, p) ? share(state, p, demographics::literacy) : 0.0f, 1);
}
std::string province_culture_text::value_text(sys::state& state, dcon::province_id p) {
	if(!valid(state, p))
		return std::string();
	// A valid province may still have no dominant culture, so this id gets its own check before
	// its name is looked up. The religion, ideology and issue texts below take the same two steps.
	auto const c = state.container.province.dominant_culture[p];
	return c ? text::key_to_plain_string(state, state.container.culture.name[c]) : std::string();
}
std::string province_religion_text::value_text(sys::state& state, dcon::province_id p) {
	if(!valid(state, p))
		return std::string();
	auto const r = state.container.province.dominant_religion[p];
	return r ? text::key_to_plain_string(state, state.container.religion.name[r]) : std::string();
}
std::string province_ideology_text::value_text(sys::state& state, dcon::province_id p) {
	if(!valid(state, p))
		return std::string();
	auto const i = state.container.province.dominant_ideology[p];
	return i ? text::key_to_plain_string(state, state.container.ideology.name[i]) : std::string();
}
std::string province_issue_text::value_text(sys::state& state, dcon::province_id p) {
	if(!valid(state, p))
		return std::string();
	auto const o = state.container.province.dominant_issue_option[p];
	return o ? text::key_to_plain_string(state, state.container.issue_option.name[o]) : std::string();
}

std::string province_state_text::value_text(sys::state& state, dcon::province_id p) {
	return valid(state, p) ? text::get_province_state_name(state, p) : std::string();
}

std::string province_rgo_name_text::value_text(sys::state& state, dcon::province_id p) {
	if(!valid(state, p))
		return std::string();
	auto const k = state.container.province.rgo[p];
	return k ? commodity_name(state, k) : std::string();
}

std::string province_rgo_production_text::value_text(sys::state& state, dcon::province_id p) {
	float amount = 0.0f;
	// A province without a good of its own passes a null id on, for which per_good answers 0.
	if(valid(state, p))
		amount = per_good(state.container.province.rgo_actual_production_per_good, p, state.container.province.rgo[p]);
	return text::format_float(amount, 3);
}
tooltip_behavior province_rgo_production_text::tooltip_kind(sys::state&) {
	return tooltip_behavior::no_tooltip;
}
void province_rgo_production_text::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const p = query_up<dcon::province_id>(state, parent);
	if(valid(state, p))
		per_good_money_lines(state, contents, p, state.container.province.rgo_actual_production_per_good);
}

std::string province_rgo_profit_text::value_text(sys::state& state, dcon::province_id p) {
	return text::format_money(valid(state, p) ? state.container.province.rgo_full_profit[p] : 0.0f);
}
tooltip_behavior province_rgo_profit_text::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void province_rgo_profit_text::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const p = query_up<dcon::province_id>(state, parent);
	if(valid(state, p))
		per_good_money_lines(state, contents, p, state.container.province.rgo_profit_per_good);
}

namespace {
// The figure in the text and the one in the tooltip's total line both come from this sum, so they
// agree apart from their formatting. The province has to be valid already, as it is not checked
// here.
float rgo_employment(sys::state const& state, dcon::province_id p) {
	float sum = 0.0f;
	each_commodity(state, [&](dcon::commodity_id k) { sum += per_good(state.container.province.rgo_employment_per_good, p, k); });
	return sum;
}
} // namespace

std::string province_subsistence_text::value_text(sys::state& state, dcon::province_id p) {
	return large(valid(state, p) ? rgo_employment(state, p) : 0.0f);
}
tooltip_behavior province_subsistence_text::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void province_subsistence_text::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const p = query_up<dcon::province_id>(state, parent);
	if(!valid(state, p))
		return;
	auto const owner = owner_of(state, p);
	auto const& employment = state.container.province.rgo_employment_per_good;
	each_commodity(state, [&](dcon::commodity_id k) {
		float const size = economy::rgo_effective_size(state, owner, p, k);
		// Goods are picked by size and not by employment. A good of size 5 with nobody at work
		// gets a line with 0, while one of size 0.5 gets none although its workers still count in
		// the total line, so the lines listed can add up to less than that total.
		if(size >= 1.0f)
			table_line(state, contents).at(0, commodity_name(state, k)).at(120, whole(per_good(employment, p, k))).at(180, whole(size)).close();
	});
	table_line(state, contents)
			.at(0, "Subsistence")
			.at(120, whole(rgo_employment(state, p)))
			.at(180, whole(economy::rgo_total_effective_size(state, owner, p)))
			.at(250, text::format_money(0.0f))
			.close();
	// Pairs the provincial and the national modifier of one kind of size, so that the loop below
	// writes both sources of the mine size before those of the farm size. Another kind of size
	// needs only a further row in the table.
	struct size_sources {
		sys::provincial_mod_offsets provincial;
		sys::national_mod_offsets national;
	};
	static constexpr size_sources sources[] = {
			{sys::provincial_mod_offsets::mine_rgo_size, sys::national_mod_offsets::mine_rgo_size},
			{sys::provincial_mod_offsets::farm_rgo_size, sys::national_mod_offsets::farm_rgo_size},
	};
	for(auto const& s : sources) {
		// Declared inside the loop so that each pair starts with no heading written; outside it,
		// the state left by the mines would carry over to the farms.
		bool heading_written = false;
		province_modifier_breakdown(state, contents, p, 15, heading_written, uint32_t(s.provincial));
		// A province without an owner has no national modifiers to list, so only its provincial
		// part is written.
		if(owner)
			active_modifiers_description(state, contents, owner, 15, uint32_t(s.national), true);
	}
}

std::string province_rgo_size_text::value_text(sys::state& state, dcon::province_id p) {
	// The owner is null for an unowned province and is passed on as it is.
	float const size = valid(state, p) ? economy::rgo_total_effective_size(state, owner_of(state, p), p) : 0.0f;
	return text::format_float(size, 2);
}

} // namespace ui

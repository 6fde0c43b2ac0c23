// The texts and icons of one factory, and the commodity icon with its tooltip of output bonuses.
#include "gui/values/factory_values.hpp"

#include <algorithm>
#include <span>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "gamerules/narrowing.hpp"
#include "gui/framework/typed_payload.hpp"
#include "descriptions/descriptions.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "text/formats.hpp"
#include "text/layout_text.hpp"
#include "text/names.hpp"
#include "text/resolved.hpp"

namespace ui {

namespace {

// These checks stand before the container reads below, because an id answered by an ancestor may
// be null or out of date.
bool valid(sys::state const& state, dcon::factory_id f) noexcept {
	return state.container.factory_is_valid(f);
}
bool valid(sys::state const& state, dcon::commodity_id k) noexcept {
	return state.container.commodity_is_valid(k);
}

// An invalid factory counts as one with zero profit, so the profit text, icon and coloured text
// need no case of their own for it.
float full_profit(sys::state const& state, dcon::factory_id f) noexcept {
	return valid(state, f) ? state.container.factory.full_profit[f] : 0.0f;
}

// The question starts at the parent, so the element itself is never asked.
dcon::factory_id answered_factory(sys::state& state, element* parent) {
	return query_up<dcon::factory_id>(state, parent);
}

} // namespace

// The one update shared by the factory texts: it finds the factory and leaves the wording to
// `value_text`. The factory is passed on unchecked, so each `value_text` must handle an invalid id
// itself.
void factory_value_text::on_update(sys::state& state) {
	set_text(state, value_text(state, answered_factory(state, parent)));
}
std::string factory_value_text::value_text(sys::state&, dcon::factory_id) {
	return std::string();
}

// Goes from the factory to its province, that province's state and the state's definition; a
// missing link at any step leaves the text empty.
std::string factory_state_name_text::value_text(sys::state& state, dcon::factory_id f) {
	if(!valid(state, f))
		return std::string();
	auto const& c = state.container;
	auto const p = c.factory_get_province(f);
	auto const own_state = p ? c.province.state_membership[p] : dcon::state_instance_id{};
	auto const definition = own_state ? c.state_instance.definition[own_state] : dcon::state_definition_id{};
	dcon::state_instance_id shown;
	if(definition) {
		// Several states can share one definition, and the one with the highest index gives the
		// name. If states 3 and 7 both have it, 7 is shown, even for a factory in state 3.
		for(auto s : c.state_instance_range())
			if(c.state_instance.definition[s] == definition && (!shown || shown.index() < s.index()))
				shown = s;
	}
	return shown ? text::get_dynamic_state_name(state, shown) : std::string();
}

std::string factory_output_name_text::value_text(sys::state& state, dcon::factory_id f) {
	if(!valid(state, f))
		return std::string();
	auto const& c = state.container;
	auto const type = c.factory.building_type[f];
	auto const good = type ? c.factory_type.output[type] : dcon::commodity_id{};
	return good ? text::key_to_plain_string(state, c.commodity.name[good]) : std::string();
}

std::string factory_production_text::value_text(sys::state& state, dcon::factory_id f) {
	return text::format_float(valid(state, f) ? state.container.factory.actual_production[f] : 0.0f, 2);
}

std::string factory_profit_text::value_text(sys::state& state, dcon::factory_id f) {
	return text::format_float(full_profit(state, f), 2);
}

// The result is a head count, not a share: the filled part of the jobs times the number of jobs.
std::string factory_workers_text::value_text(sys::state& state, dcon::factory_id f) {
	if(!valid(state, f))
		return text::format_float(0.0f, 2);
	auto const& c = state.container;
	float const share = state.economy_definitions.craftsmen_fraction;
	// The two employment rates are weighted by the craftsmen's share of the jobs. With a share of
	// 0.8, primary 0.5 and secondary 1.0, this gives 0.2 + 0.4 = 0.6; at 20000 jobs the text shows
	// 12000 workers.
	float const filled = (1.0f - share) * c.factory.secondary_employment[f] + share * c.factory.primary_employment[f];
	float const jobs = float(c.factory.level[f]) * state.defines.bramo_factory_per_level_employment;
	return text::format_float(filled * jobs, 2);
}

std::string factory_level_text::value_text(sys::state& state, dcon::factory_id f) {
	return text::format_integer(valid(state, f) ? int64_t(state.container.factory.level[f]) : 0);
}
void factory_level_text::on_create(sys::state&) {
	// The sum is made in 32 bits and capped before narrowing, so a width of 32760 becomes 32767
	// and does not wrap to a negative number.
	base_data.size_x = int16_t(std::min(int32_t(base_data.size_x) + 20, int32_t(INT16_MAX)));
	// No definition's text, but its face's colour.
	black_text = font_is_black(definition_font(base_data));
}

void factory_profit_icon::on_update(sys::state& state) {
	float const profit = full_profit(state, answered_factory(state, parent));
	// Frame 0 is for a gain, 1 for a loss and 2 for exactly zero, which includes an invalid
	// factory.
	frame = profit > 0.0f ? 0 : profit < 0.0f ? 1 : 2;
}

// Lays the text out itself instead of calling `set_text`, because the colour depends on the sign.
// Only a profit above zero is green; zero is red here, though the icon has a separate frame for
// it.
void factory_profit_colour_text::on_update(sys::state& state) {
	float const profit = full_profit(state, answered_factory(state, parent));
	auto p = box_layout_parameters(state, base_data, black_text);
	p.suppress_links = 1;
	text::single_line_layout writer(text_layout, p, is_rtl(state));
	auto const colour = profit > 0.0f ? text::text_colour::dark_green : text::text_colour::dark_red;
	text::add_unparsed_text_to_box(state, writer, writer.box, text::format_money(profit), colour, {});
	writer.close_box(writer.box);
}

// ---- the commodity icon ----

namespace {

// The key pairs of the three kinds of bonus: the first names it for a mine good, the second for
// any other.
struct bonus_names {
	std::string_view mine;
	std::string_view other;
};
// Factory output has one name for both cases, so the kind of good makes no difference to it.
constexpr bonus_names factory_output_names{"tech_output", "tech_output"};
constexpr bonus_names rgo_output_names{"tech_mine_output", "tech_farm_output"};
constexpr bonus_names rgo_size_names{"tech_mine_size", "tech_farm_size"};

// "<good> <kind of bonus>: +1.5%", the value green when positive and red otherwise; nothing for 0.
void bonus_line(sys::state& state, text::layout_base& writer, dcon::commodity_id k, bonus_names names, float value) {
	if(value == 0.0f)
		return;
	auto const& c = state.container;
	// The good and the kind of bonus are written in the layout's own default colour; only the
	// number gets a colour for its sign.
	auto const plain = writer.parameters.default_colour;
	auto box = text::open_layout_box(writer, 0);
	text::add_unparsed_text_to_box(state, writer, box, text::key_to_plain_string(state, c.commodity.name[k]), plain, {});
	text::add_space_to_box(state, writer, box);
	auto const kind = text::resolve_key_name_string(state, c.commodity.is_mine.get(k) ? names.mine : names.other, {});
	text::add_unparsed_text_to_box(state, writer, box, kind + ":", plain, {});
	text::add_space_to_box(state, writer, box);
	bool const positive = value > 0.0f;
	// Only the plus is added by hand, as a negative number brings its own minus sign.
	text::add_unparsed_text_to_box(state, writer, box, (positive ? "+" : "") + text::format_percentage(value, 1),
			positive ? text::text_colour::green : text::text_colour::red, {});
	writer.close_box(box);
}

void yellow_line(sys::state& state, text::layout_base& writer, std::string const& value) {
	auto box = text::open_layout_box(writer, 0);
	text::add_unparsed_text_to_box(state, writer, box, value, text::text_colour::yellow, {});
	writer.close_box(box);
}

template<typename Array>
float nation_value(Array const& array, dcon::nation_id n, dcon::commodity_id k) noexcept {
	// An id's value is one more than its index, so a value equal to the key count is still inside
	// the array. With 40 keys, value 40 is read and 41 gives 0, which `bonus_line` then leaves
	// out.
	return k.value <= array.key_count() ? array.get(n, k) : 0.0f;
}

// The bonus lines a technology or invention gives for the good, each of its entries examined;
// its name goes first when it gives any.
template<typename Lists>
void source_lines(sys::state& state, text::layout_base& writer, dcon::commodity_id k, dcon::text_key name, Lists const& lists) {
	// Lives across all the lists of one source, so its name is written once, and only when a line
	// follows it.
	bool named = false;
	for(auto const& [entries, names] : lists) {
		for(auto const& e : entries) {
			// There is no stop at the first match: two entries for the same good give two lines.
			if(e.type != k.value || e.amount == 0.0f)
				continue;
			if(!named) {
				yellow_line(state, writer, text::key_to_plain_string(state, name));
				named = true;
			}
			bonus_line(state, writer, k, names, e.amount);
		}
	}
}

// The span does not own its entries, so they must outlive this pairing, which below lasts for one
// pass of a loop.
struct named_list {
	std::span<sys::commodity_modifier const> entries;
	bonus_names names;
};

} // namespace

// Both the icon's frame and its tooltip take the good from here, so they agree on what is shown.
dcon::commodity_id commodity_icon::shown_good(sys::state& state) {
	return query_up<dcon::commodity_id>(state, parent);
}

void commodity_icon::on_update(sys::state& state) {
	auto const k = shown_good(state);
	frame = valid(state, k) ? int32_t(state.container.commodity.icon[k]) : 0;
}

tooltip_behavior commodity_icon::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}

// Writes the good's name, the nation's bonuses for it, the national and provincial modifiers that
// bear on it, and last the technologies and inventions that contribute. An invalid good leaves the
// tooltip empty.
void commodity_icon::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const k = shown_good(state);
	if(!valid(state, k))
		return;
	auto const& c = state.container;
	auto n = query_up<dcon::nation_id>(state, parent);
	// An invalid answer is turned into a null id, so the plain tests of `n` and `p` further down
	// are enough.
	if(!c.nation_is_valid(n))
		n = dcon::nation_id{};
	auto p = query_up<dcon::province_id>(state, parent);
	if(!c.province_is_valid(p))
		p = dcon::province_id{};

	yellow_line(state, contents, text::key_to_plain_string(state, c.commodity.name[k]));
	if(n) {
		bonus_line(state, contents, k, factory_output_names, nation_value(c.nation.factory_goods_output, n, k));
		bonus_line(state, contents, k, rgo_output_names, nation_value(c.nation.rgo_goods_output, n, k));
		bonus_line(state, contents, k, rgo_size_names, nation_value(c.nation.rgo_size, n, k));
	}

	using nv = sys::national_mod_offsets;
	using pv = sys::provincial_mod_offsets;
	auto national = [&](nv v) {
		if(n)
			active_modifiers_description(state, contents, n, 0, uint32_t(v), true);
	};
	auto provincial = [&](pv v) {
		// Starts as false on every call, so each provincial breakdown handles its heading
		// independently of the one before.
		bool heading_written = false;
		if(p)
			province_modifier_breakdown(state, contents, p, 0, heading_written, uint32_t(v));
	};
	// The order matters: a good marked as a factory good gets the factory modifiers even if it is
	// also marked as a mine good. Only the remaining goods are split into mine and farm.
	if(c.commodity.key_factory[k]) {
		national(nv::factory_output);
		provincial(pv::local_factory_output);
		national(nv::factory_throughput);
		provincial(pv::local_factory_throughput);
	} else if(c.commodity.is_mine.get(k)) {
		national(nv::mine_rgo_eff);
		provincial(pv::mine_rgo_eff);
		national(nv::mine_rgo_size);
		provincial(pv::mine_rgo_size);
	} else {
		national(nv::farm_rgo_eff);
		provincial(pv::farm_rgo_eff);
		national(nv::farm_rgo_size);
		provincial(pv::farm_rgo_size);
	}

	// What follows depends on what the nation has; without one, the tooltip ends with the
	// provincial modifiers.
	if(!n)
		return;
	for(auto t : c.technology_range()) {
		// The range is tested before the read, so a technology outside the nation's array counts
		// as not researched.
		if(t.value > c.nation.active_technologies.key_count() || !c.nation.active_technologies.get(n, t))
			continue;
		// Each list is paired with the names of its kind of bonus, in the order of the nation's
		// lines above.
		named_list const lists[] = {{c.technology.factory_goods_output.get(t), factory_output_names},
				{c.technology.rgo_goods_output.get(t), rgo_output_names}, {c.technology.rgo_size.get(t), rgo_size_names}};
		source_lines(state, contents, k, c.technology.name[t], lists);
	}
	for(auto i : c.invention_range()) {
		if(i.value > c.nation.active_inventions.key_count() || !c.nation.active_inventions.get(n, i))
			continue;
		named_list const lists[] = {{c.invention.factory_goods_output.get(i), factory_output_names},
				{c.invention.rgo_goods_output.get(i), rgo_output_names}, {c.invention.rgo_size.get(i), rgo_size_names}};
		source_lines(state, contents, k, c.invention.name[i], lists);
	}
}

} // namespace ui

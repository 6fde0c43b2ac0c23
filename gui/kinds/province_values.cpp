/*
 * Turns the province or state that a window answers for into one line of text. An update asks
 * upward from the parent for the id with query_up, passes it to the virtual value_text and hands
 * the resulting string to set_text, so a derived class supplies only the wording. The overrides
 * check the id before they index a column with it. For an id that fails the check, population,
 * averages and literacy read as a formatted zero, while names read as an empty text.
 */
#include "gui/kinds/province_values.hpp"

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "gamerules/narrowing.hpp"
#include "gui/typed_payload.hpp"
#include "queries/demographics.hpp"
#include "text/formats.hpp"
#include "text/names.hpp"

namespace ui {

namespace {

// Rules out both the null id and an index at or past the container's size: with 100 provinces,
// index 99 passes and 100 does not.
bool valid(sys::state const& state, dcon::province_id p) noexcept {
	return p && uint32_t(p.index()) < state.container.province_size();
}
bool valid(sys::state const& state, dcon::state_instance_id s) noexcept {
	return s && uint32_t(s.index()) < state.container.state_instance_size();
}

// The id must already have passed valid(). A row at or past key_count() reads as 0, so
// demographics without rows are never indexed; a negative row becomes a huge unsigned number and
// reads as 0 too.
float province_demographic(sys::state const& state, dcon::province_id p, int32_t row) {
	auto const& d = state.container.province.demographics;
	return d.key_count() > uint32_t(row) ? d.get(p, demographics::key(row)) : 0.0f;
}

// A weighted population over the total; 0 without population.
float share(sys::state const& state, dcon::province_id p, int32_t row) {
	// A militancy row of 5000 over a total of 2000 gives 2.5; the > test also sends a NaN total to
	// 0.
	float const total = province_demographic(state, p, demographics::total);
	return total > 0.0f ? province_demographic(state, p, row) / total : 0.0f;
}

std::string large(float v) {
	// Converting a float outside the int64 range is undefined, so the value is bounded before the
	// cast.
	return text::format_large_number(int64_t(narrowing::saturate(v, INT64_MIN, INT64_MAX)));
}

} // namespace

void province_value_text::on_update(sys::state& state) {
	set_text(state, value_text(state, query_up<dcon::province_id>(state, parent)));
}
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
	return valid(state, s) ? text::get_state_name(state, s) : std::string();
}
std::string state_population_text::value_text(sys::state& state, dcon::state_instance_id s) {
	auto const& d = state.container.state_instance.demographics;
	if(!valid(state, s) || d.key_count() == 0)
		return large(0.0f);
	return large(d.get(s, demographics::key(demographics::total)));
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
	// The share is a fraction, so 0.425 becomes 42.5 and reads "42.5%".
	return text::format_float(valid(state, p) ? share(state, p, demographics::literacy) * 100.0f : 0.0f, 1) + "%";
}
std::string province_culture_text::value_text(sys::state& state, dcon::province_id p) {
	if(!valid(state, p))
		return std::string();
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

} // namespace ui

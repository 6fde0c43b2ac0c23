// The defines files (common/*.lua): lines, comments, date keys and the flat key table.
#include "parsing/definitions/defines_file.hpp"

#include <cmath>

#include "core/dates.hpp"
#include "core/state.hpp"
#include "parsing/text/block_parser.hpp"
#include "parsing/text/byte_order_mark.hpp"
#include "parsing/text/values.hpp"
#include "platform/file_system.hpp"

namespace parsers {

namespace {

constexpr bool is_space(char c) noexcept {
	return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

constexpr auto unknown_define_key =
	make_report("Unknown define key ", report::name, " (", report::file, ", line ", report::line, ")\n");

// Group names and braces that stand on lines of their own; accepted and passed over.
bool is_ignored_key(std::string_view key) noexcept {
	return is_fixed_token_ci(key, "ai") || is_fixed_token_ci(key, "economy") || is_fixed_token_ci(key, "military")
		|| is_fixed_token_ci(key, "diplomacy") || is_fixed_token_ci(key, "defines") || is_fixed_token_ci(key, "bramo")
		|| is_fixed_token_ci(key, "pops") || is_fixed_token_ci(key, "country") || is_fixed_token_ci(key, "graphics")
		|| key == "{" || key == "}" || key == "},";
}

// The line up to its first "--"; quotes do not protect it.
std::string_view without_comment(std::string_view line) noexcept {
	auto const dashes = line.find("--");
	return dashes == std::string_view::npos ? line : line.substr(0, dashes);
}

// A start or end date keeps its day number, and the day number of every date of a game after it
// (as far as a calendar date converts to), within the 32-bit day numbers of the calendar.
constexpr int64_t first_day_number = INT32_MIN;
constexpr int64_t last_day_number = int64_t(INT32_MAX) - longest_define_days;

// The day number of the date, or `kept` when the date lies outside the range above (reported).
int64_t read_date_value(std::string_view value, int32_t line, error_handler& err, int64_t kept) {
	auto const ymd = parse_checked_date(value, line, err);
	int64_t const day = sys::year_month_day_to_days(ymd);
	if(day < first_day_number || day > last_day_number) {
		err.error_at_line({ "date ", value, " is out of the date range and is not used on line " }, line);
		return kept;
	}
	return day;
}

std::string date_text(int64_t days) {
	auto const ymd = sys::civil_from_days(days);
	return std::to_string(ymd.year) + "." + std::to_string(ymd.month) + "." + std::to_string(ymd.day);
}

void report_dates_out_of_order(sys::state const& state, date_key_place const& place, error_handler& err) {
	if(place.line == 0 || state.end_date >= state.start_date)
		return;
	auto file = std::move(err.file_name);
	err.file_name = place.file;
	err.error_at_line({ "end date ", date_text(state.end_date), " is before start date ", date_text(state.start_date), " on line " },
		place.line);
	err.file_name = std::move(file);
}

} // namespace

void read_defines_files(sys::state& state, fs::folder const& common, error_handler& err) {
	state.start_date = sys::year_month_day_to_days(sys::year_month_day{ 1836, 1, 1 });
	state.end_date = sys::year_month_day_to_days(sys::year_month_day{ 1935, 12, 31 });
	bool any_read = false;
	date_key_place last_date;
	for(auto const& found : fs::list_files(common, ".lua")) {
		auto file = found.open();
		if(!file)
			continue;
		err.file_name = file->path();
		auto const contents = file->contents();
		load_defines(state, std::string_view(contents.data, size_t(contents.file_size)), err, &last_date);
		any_read = true;
	}
	report_dates_out_of_order(state, last_date, err);
	if(any_read)
		finish_defines(state.defines);
	repair_divisor_defines(state.defines, err);
	bound_day_count_defines(state.defines, err);
}

void load_defines(sys::state& state, std::string_view text, error_handler& err, date_key_place* last_date) {
	int32_t line = 1;
	size_t start = size_t(skip_byte_order_mark(text.data(), text.data() + text.size()) - text.data());
	while(start < text.size()) {
		auto const feed = text.find('\n', start);
		// A last line without a line feed is read too: a define written there is not lost.
		auto const end = feed == std::string_view::npos ? text.size() : feed;
		parse_define_line(state, line, without_comment(text.substr(start, end - start)), err, last_date);
		if(line < INT32_MAX)
			++line;
		start = end + 1;
	}
}

void parse_define_line(sys::state& state, int32_t line, std::string_view text, error_handler& err, date_key_place* last_date) {
	size_t pos = 0;
	while(pos < text.size() && is_space(text[pos]))
		++pos;
	auto const key_start = pos;
	while(pos < text.size() && !is_space(text[pos]) && text[pos] != '=')
		++pos;
	auto const key = text.substr(key_start, pos - key_start);

	std::string_view value;
	auto const equals = text.find('=', pos);
	if(equals != std::string_view::npos) {
		pos = equals + 1;
		while(pos < text.size() && is_space(text[pos]))
			++pos;
		auto const value_start = pos;
		while(pos < text.size() && !is_space(text[pos]) && text[pos] != ',')
			++pos;
		value = text.substr(value_start, pos - value_start);
	}

	bool const start = is_fixed_token_ci(key, "start_date");
	if(start || is_fixed_token_ci(key, "end_date")) {
		auto& date = start ? state.start_date : state.end_date;
		date = read_date_value(value, line, err, date);
		if(last_date)
			*last_date = date_key_place{ err.file_name, line };
	} else {
		assign_define_value(state.defines, line, key, parse_float(value, line, err), err);
	}
}

void assign_define_value(sys::defines& block, int32_t line, std::string_view key, float value, error_handler& err) {
	if(key.empty() || is_ignored_key(key))
		return;
	if(auto const position = sys::find_define(key)) {
		sys::define_at(block, *position) = value;
		return;
	}
	err.error(unknown_define_key, key, line);
}

namespace {

constexpr auto divisor_define_replaced =
	make_report("Define ", report::name, " must be a positive number: its default is used\n");

// The defines the rules divide by or step a loop with: zero, a negative value or a value that is not
// a number would divide by zero or never end the loop.
constexpr float sys::defines::* divisor_defines[] = {
	&sys::defines::pop_size_per_regiment,
	&sys::defines::pop_min_size_for_regiment_colony_multiplier,
	&sys::defines::pop_min_size_for_regiment_noncore_multiplier,
	&sys::defines::tech_year_span,
	&sys::defines::zv_needs_scaling_factor,
	&sys::defines::bramo_factory_per_level_employment,
	&sys::defines::relation_influence_modifier,
	&sys::defines::large_population_influence_penalty_chunk,
	&sys::defines::siege_brigades_min,
	&sys::defines::engineer_unit_ratio,
	&sys::defines::recon_unit_ratio,
	&sys::defines::reduction_after_defeat,
	&sys::defines::leader_age_death_factor,
	&sys::defines::national_focus_divider,
	&sys::defines::mobilization_speed_base,
	&sys::defines::colonization_colony_state_distance,
	&sys::defines::tws_battle_max_aspect,
	&sys::defines::max_influence,
	&sys::defines::addtosphere_influence_cost,
	&sys::defines::increaseopinion_influence_cost,
	&sys::defines::removefromsphere_influence_cost,
};

constexpr bool defaults_are_positive() {
	sys::defines const d;
	for(auto member : divisor_defines)
		if(!(d.*member > 0.0f))
			return false;
	return true;
}
static_assert(defaults_are_positive(), "a replacement must itself be a usable divisor");

} // namespace

void repair_divisor_defines(sys::defines& block, error_handler& err) {
	sys::defines const defaults;
	for(auto member : divisor_defines) {
		float& v = block.*member;
		if(v > 0.0f && std::isfinite(v))
			continue;
		v = defaults.*member;
		for(size_t i = 0; i < sys::define_count; ++i)
			if(&sys::define_at(block, i) == &v)
				err.warning(divisor_define_replaced, sys::define_key(i), 0);
	}
}

namespace {

// The defines the rules turn into a span of days, with the days of one unit: each span is bounded by
// the longest a date of a game reaches (as far as a calendar date converts to), so that no product
// or sum of dates overflows. A rule that makes another define a day count adds it here.
struct day_count_define {
	float sys::defines::* member;
	int32_t days_per_unit; // 31 for months (the rules count 30 or 31 days), 365 for years
};
constexpr day_count_define day_count_defines[] = {
	{ &sys::defines::greatness_days, 1 },
	{ &sys::defines::campaign_event_base_time, 1 },
	{ &sys::defines::campaign_duration, 31 },
	{ &sys::defines::created_cb_valid_time, 31 },
	{ &sys::defines::min_delay_between_reforms, 31 },
	{ &sys::defines::colonization_months_to_colonize, 31 },
	{ &sys::defines::colonization_days_between_investment, 1 },
	{ &sys::defines::colonization_days_for_initial_investment, 1 },
	{ &sys::defines::bankruptcy_external_loan_years, 365 },
	{ &sys::defines::bankrupcy_duration, 365 },
	{ &sys::defines::discredit_days, 1 },
	{ &sys::defines::banembassy_days, 1 },
	{ &sys::defines::reparations_years, 365 },
	{ &sys::defines::min_months_to_intervene, 31 },
	{ &sys::defines::base_truce_months, 31 },
	{ &sys::defines::crisis_cooldown_months, 31 },
	{ &sys::defines::tws_grace_period_days, 1 },
};

constexpr bool day_count_defaults_fit() {
	sys::defines const d;
	for(auto const& e : day_count_defines)
		if(!(d.*e.member <= float(longest_define_days / e.days_per_unit) && d.*e.member >= -float(longest_define_days / e.days_per_unit)))
			return false;
	return true;
}
static_assert(day_count_defaults_fit(), "a default must itself be within its bound");

std::string_view key_of(sys::defines& block, float const& v) {
	for(size_t i = 0; i < sys::define_count; ++i)
		if(&sys::define_at(block, i) == &v)
			return sys::define_key(i);
	return {};
}

} // namespace

int32_t largest_day_count_define(float sys::defines::* member) {
	for(auto const& e : day_count_defines)
		if(e.member == member)
			return longest_define_days / e.days_per_unit;
	return 0;
}

void bound_day_count_defines(sys::defines& block, error_handler& err) {
	static constexpr auto not_a_number =
		make_report("Define ", report::name, " must be a number: its default is used\n");
	sys::defines const defaults;
	for(auto const& e : day_count_defines) {
		float& v = block.*e.member;
		float const bound = float(longest_define_days / e.days_per_unit);
		if(v >= -bound && v <= bound)
			continue;
		if(!(v == v)) {
			v = defaults.*e.member;
			err.warning(not_a_number, key_of(block, v), 0);
			continue;
		}
		v = v > 0.0f ? bound : -bound;
		auto const used = std::to_string(int32_t(v));
		err.warning(make_report("Define ", report::name, " is beyond what a date can hold: ", std::string_view(used), " is used\n"),
			key_of(block, v), 0);
	}
}

void finish_defines(sys::defines& block) {
	block.investment_score_factor *= 0.05f;
	if(block.base_truce_months < 0.0f)
		block.base_truce_months = 0.0f;
}

} // namespace parsers

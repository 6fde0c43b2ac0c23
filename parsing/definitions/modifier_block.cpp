// The modifier value adder and the national definition of a modifier block.
#include "parsing/definitions/modifier_block.hpp"

namespace parsers {

namespace {

constexpr auto too_many_values = make_report("Too many modifier values; ", report::file, " line ", report::line, "\n");

template<typename definition>
void append(definition& d, uint32_t& count, uint8_t offset, float value, error_handler& err, int32_t line) {
	if(count >= sys::modifier_definition_size) {
		err.error(too_many_values, {}, line);
		return;
	}
	d.offsets[count] = offset;
	d.values[count] = value;
	++count;
}

} // namespace

void modifier_base::add_value(modifier_list list, uint8_t offset, float scale, float value, error_handler& err, int32_t line) {
	if(value == 0.0f)
		return;
	// A factor of 1 leaves the value as read (no product).
	float const stored = scale == 1.0f ? value : value * scale;
	if(list == modifier_list::national)
		append(national_values, national_count, offset, stored, err, line);
	else
		append(province_values, province_count, offset, stored, err, line);
}

void add_modifier_key_value(modifier_base& r, modifier_key_entry const& key, float value, error_handler& err, int32_t line) {
	r.add_value(key.list, key.offset, key.scale, value, err, line);
	if(key.second_offset != 0)
		r.add_value(key.list, key.second_offset, key.scale, value, err, line);
}

sys::national_modifier_definition modifier_base::to_national_definition() const noexcept {
	sys::national_modifier_definition result = national_values;
	uint32_t at = national_count;
	for(uint32_t i = 0; i < sys::modifier_definition_size && at < sys::modifier_definition_size; ++i) {
		uint8_t const offset = province_values.offsets[i];
		if(offset == 0 || offset > sys::provincial_mod_offset_count)
			continue;
		auto const counterpart = sys::provincial_to_national[offset];
		if(counterpart == sys::national_mod_offsets::none)
			continue;
		result.offsets[at] = uint8_t(counterpart);
		result.values[at] = province_values.values[i];
		++at;
	}
	return result;
}

} // namespace parsers

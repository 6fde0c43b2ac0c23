// Army template files: any bytes give their whole records, byte for byte, and no record names a
// nation of a world that has none.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>

#include "core/make_state.hpp"
#include "core/state.hpp"
#include "gui/windows/units/army_templates.hpp"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
	static auto const empty_world = sys::make_state();
	auto const records = ui::read_army_templates(std::span<uint8_t const>(data, size));
	size_t const expected = std::min(size / sizeof(ui::army_template), ui::army_template_file_limit);
	if(records.size() != expected)
		__builtin_trap();
	if(expected && std::memcmp(records.data(), data, expected * sizeof(ui::army_template)) != 0)
		__builtin_trap();
	for(auto const& t : records) {
		if(ui::army_template_nation(*empty_world, t))
			__builtin_trap();
		for(uint32_t u = 0; u < 256; ++u)
			if(ui::army_template_count(*empty_world, t, dcon::unit_type_id(uint8_t(u))) != 0)
				__builtin_trap();
	}
	return 0;
}

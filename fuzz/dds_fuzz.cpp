// DDS files: the header checks, the level layout and the conversion of uncompressed levels.
#include <cstddef>
#include <cstdint>

#include "graphics/dds.hpp"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
	auto const parsed = ogl::parse_dds(data, size);
	if(!parsed.ok())
		return 0;
	auto const& l = parsed.layout;
	if(l.width < 1 || l.height < 1 || l.width > ogl::max_dds_side || l.height > ogl::max_dds_side || l.level_count < 1
		|| l.level_count > l.levels.size())
		__builtin_trap();
	// Every accepted level lies inside the input.
	for(uint32_t i = 0; i < l.level_count; ++i) {
		auto const& level = l.levels[i];
		if(level.offset < ogl::dds_header_size || level.offset > size || level.size > size - level.offset)
			__builtin_trap();
	}
	auto const pixels = ogl::convert_dds_levels(l, data);
	if(ogl::is_compressed(l.format) != pixels.empty())
		__builtin_trap();
	if(!pixels.empty() && pixels.size() != ogl::converted_level_offset(l, l.level_count))
		__builtin_trap();
	return 0;
}

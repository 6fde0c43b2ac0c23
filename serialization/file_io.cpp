// POSIX file writes with a temporary file, fsync and rename.
#include "serialization/file_io.hpp"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace sys {

bool is_plain_file_name(std::string const& name) {
	if(name.empty() || name == "." || name == "..")
		return false;
	// Read as unsigned, a UTF-8 byte such as 0xC3 is 195 and passes; as a signed char it would be
	// negative and fall under 0x20.
	for(unsigned char c : name) {
		if(c == '/' || c == '\\' || c < 0x20 || c == 0x7F)
			return false;
	}
	return true;
}

bool write_file_replacing(std::filesystem::path const& folder, std::string const& name, uint8_t const* data, size_t size) {
	if(!is_plain_file_name(name))
		return false;
	std::error_code ec;
	// The error code goes unchecked because a folder that is still missing makes the open below
	// fail.
	std::filesystem::create_directories(folder, ec);
	auto target = folder / name;
	// The process id keeps two processes writing the same name off each other's temporary file.
	auto temp = folder / (name + ".tmp" + std::to_string(::getpid()));
	int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
	if(fd < 0)
		return false;
	bool ok = true;
	size_t done = 0;
	while(ok && done < size) {
		// A write may take fewer bytes than asked: after 60 of 100, the next pass offers the
		// remaining 40.
		auto n = ::write(fd, data + done, size - done);
		if(n < 0 && errno == EINTR)
			continue;
		if(n <= 0)
			ok = false;
		else
			done += size_t(n);
	}
	ok = ok && ::fsync(fd) == 0;
	// Close stands first so that the descriptor is released even after a failed write.
	ok = (::close(fd) == 0) && ok;
	ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
	if(!ok)
		::unlink(temp.c_str());
	return ok;
}

bool read_whole_file(std::filesystem::path const& folder, std::string const& name, std::vector<uint8_t>& out) {
	out.clear();
	if(!is_plain_file_name(name))
		return false;
	auto path = folder / name;
	int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
	if(fd < 0)
		return false;
	bool ok = true;
	uint8_t chunk[65536];
	while(true) {
		auto n = ::read(fd, chunk, sizeof(chunk));
		if(n < 0 && errno == EINTR)
			continue;
		if(n < 0) {
			// Bytes already read stay in out, so callers must go by the result.
			ok = false;
			break;
		}
		if(n == 0)
			break;
		out.insert(out.end(), chunk, chunk + n);
	}
	::close(fd);
	return ok;
}

} // namespace sys

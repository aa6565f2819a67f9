# Writes the bytes of INPUT as a C++ array behind toolkit::qt::ProgramIconBytes() into OUTPUT.
# Run at build time: cmake -DINPUT=... -DOUTPUT=... -P embed_bytes.cmake
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR count "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n    " bytes "${bytes}")
get_filename_component(name "${INPUT}" NAME)
file(WRITE "${OUTPUT}.tmp"
"// Generated from ${name} at build time; do not edit.
#include \"toolkit/qt/program_icon.h\"

namespace toolkit::qt {

namespace {
const unsigned char kIcon[${count}] = {
    ${bytes}
};
}  // namespace

std::span<const unsigned char> ProgramIconBytes() { return kIcon; }

}  // namespace toolkit::qt
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")

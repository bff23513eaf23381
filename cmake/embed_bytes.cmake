# cmake -DIN=FILE -DOUT=FILE.inc -DNAME=kName -P embed_bytes.cmake
# Writes the bytes of IN as a C++ array NAME, sixteen to a line.
file(READ "${IN}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n" bytes "${bytes}")
file(WRITE "${OUT}.tmp" "// Made by the build from ${IN}; not to be edited.\ninline constexpr unsigned char ${NAME}[] = {\n${bytes}\n};\n")
file(RENAME "${OUT}.tmp" "${OUT}")

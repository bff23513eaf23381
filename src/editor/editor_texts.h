// The Config Pad's texts: numbers 501 and up, from the language pack ORBITAX.PLN when
// there is one, else the built-in English.
#pragma once
#include <string>

namespace ox {

struct EditorState;

// The author line of the help screen and of the About box.
constexpr const char* kEditorAuthorLine = "Configuration editor of the Orbitax SE host add-on";
// The rights line of the About box, before text 681.
constexpr const char* kEditorRightsLine = "Free to use for every game master. ";

// Sets st.LanguagePackMode: 1 when GameFolder + ORBITAX.PLN exists, else 2 when
// ORBITAX.PLN exists in the current folder, else 0.
void SelectEditorLanguagePack(EditorState& st);

// Text n. With a pack, every lookup reads the pack again; a faulty entry gives an
// error text for that lookup only ("Language Error", "Language Error Length: ",
// "Language Pointer Error: " and the number) and never switches to the built-in texts.
// Texts 698 and up, which packs made for earlier versions lack, are the built-in ones
// when the pack has none of its own.
std::string EditorText(const EditorState& st, int n);

// The built-in English text of n (empty for a number without a text).
std::string BuiltInEditorText(int n);

}  // namespace ox

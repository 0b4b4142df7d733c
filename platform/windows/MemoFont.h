// The text font of the memo (the editor, and the print that reproduces it) from the
// settings' face name and pitch, on the faces installed here: Windows Japanese faces
// become their IPA or Noto CJK equivalents, and a fixed pitch gives a fixed-pitch face.
#pragma once

#include <QFont>
#include <QString>

// face: the face name as the settings hold it (decoded); pitch: `Font_Pitch`.
// The size is left to the caller.
QFont MemoFont(const QString& face, int pitch);

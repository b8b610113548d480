#pragma once
// Qt's own texts (file dialogs, standard buttons, context menus of text boxes) in Simplified
// Chinese, like the rest of the interface.

namespace app {

/// Loads Qt's Simplified Chinese translations from Qt's translations folder into the running
/// application. Every program calls it right after creating its application object. False, with
/// a warning naming the file looked for, when they are not installed; Qt's texts then stay
/// English.
bool InstallQtTranslations();

} // namespace app

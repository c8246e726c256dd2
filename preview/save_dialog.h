#pragma once
// The save dialog of "Salvar PDF" and "Exportar Excel". Where it is Qt's own dialog (not the
// desktop's), it opens wide enough for its Portuguese texts: the places of the sidebar
// ("Computador"), the suggested name and the size, type and "Data de modificação" columns show
// whole. Wider columns the user kept from an earlier opening stay as they are.

class QFileDialog;
class QString;
class QWidget;

namespace preview {

// The path chosen for saving; empty when the user cancels.
QString chooseSaveFile(QWidget *parent, const QString &caption, const QString &suggestedPath,
                       const QString &filter);

// As `dialog` shows, widens the sidebar and the columns of Qt's own dialog to their texts, and
// the dialog (within its screen) to hold them.
void fitToTextsWhenShown(QFileDialog &dialog);

} // namespace preview

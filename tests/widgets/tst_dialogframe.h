/*
 * Declares the data-driven test of dialog frames and fixed sizes.
 */
#pragma once
#include <QObject>

class TstDialogFrame : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void frameKeepsParentAndCaptionButtons_data();
    void frameKeepsParentAndCaptionButtons();
};

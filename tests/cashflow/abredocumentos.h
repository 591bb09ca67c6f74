#pragma once

// The drill-down as a user reaches it: a double click on an amount of the preview opens the
// documents behind it.
#include "documentosdialog.h"
#include "page.h"
#include "reportviewer.h"

#include <QApplication>
#include <QPointF>
#include <QTest>
#include <QTimer>
#include <functional>

namespace cashflowtest
{

// Double-clicks the amount of celula on the page the viewer shows and hands the documents dialog
// that opens to le, which reads it; the dialog is closed with Escape afterwards.
inline void abreDocumentos(report::ReportViewer* viewer, const report::TaggedCell& celula,
                           const std::function<void(TF_DocumentosFluxo*)>& le)
{
    const QPoint ponto =
        viewer->viewportPoint(QPointF(celula.x + celula.w / 2.0, celula.y + celula.h / 2.0))
            .toPoint();
    QTimer::singleShot(0, [&] {
        QTRY_VERIFY_WITH_TIMEOUT(
            qobject_cast<TF_DocumentosFluxo*>(QApplication::activeModalWidget()), 20000);
        auto* dialogo = qobject_cast<TF_DocumentosFluxo*>(QApplication::activeModalWidget());
        le(dialogo);
        QTest::keyClick(dialogo, Qt::Key_Escape);
    });
    QTest::mouseDClick(viewer->viewport(), Qt::LeftButton, {}, ponto);
}

} // namespace cashflowtest

#pragma once
// The locked-row ground of the fault tests: another attachment changes exactly one row
// and holds its transaction open, so any other writer (or a reader that waits) meets the
// lock. The lock lasts until liberar() or the end of the scope, which roll the change
// back and close that attachment.
#include "bancosteste.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

class LinhaTravada {
public:
    // `outro`: an open attachment of its own; `trava`: an update of exactly one row.
    LinhaTravada(QSqlDatabase outro, const QString &trava) : db_(std::move(outro))
    {
        if (!db_.transaction()) {
            erro_ = db_.lastError().text();
            return;
        }
        QSqlQuery q(db_);
        if (!q.exec(trava))
            erro_ = q.lastError().text();
        else if (q.numRowsAffected() != 1)
            erro_ = QStringLiteral("%1 linhas travadas em vez de uma").arg(q.numRowsAffected());
    }
    ~LinhaTravada() { liberar(); }
    LinhaTravada(const LinhaTravada &) = delete;
    LinhaTravada &operator=(const LinhaTravada &) = delete;

    // Empty once the row is held; else why it is not.
    const QString &erro() const { return erro_; }

    void liberar()
    {
        if (!db_.isValid())
            return;
        db_.rollback();
        BancosTeste::fechar(db_);
    }

private:
    QSqlDatabase db_;
    QString erro_;
};

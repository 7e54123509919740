#pragma once
// The locked-row ground of the fault tests: another attachment changes exactly one row
// and holds its transaction open, so any other writer (or a reader that waits) meets the
// lock. The lock lasts until liberar() or the end of the scope, which roll the change
// back and close that attachment.
#include "bancosteste.h"

class LinhaTravada {
public:
    // `outro`: an open attachment of its own; `trava`: an update of exactly one row.
    LinhaTravada(BancoTeste outro, const QString &trava) : db_(std::move(outro))
    {
        try {
            if (!db_.transaction()) {
                erro_ = QStringLiteral("a transação que trava a linha não abriu");
                return;
            }
            const int n = BancosTeste::executar(db_, trava);
            if (n != 1)
                erro_ = QStringLiteral("%1 linhas travadas em vez de uma").arg(n);
        } catch (const FalhaBancoTeste &e) {
            erro_ = QString::fromUtf8(e.what());
        }
    }
    ~LinhaTravada() { liberar(); }
    LinhaTravada(const LinhaTravada &) = delete;
    LinhaTravada &operator=(const LinhaTravada &) = delete;

    // Empty once the row is held; else why it is not.
    const QString &erro() const { return erro_; }

    void liberar()
    {
        if (!db_.isOpen())
            return;
        db_.rollback();
        BancosTeste::fechar(db_);
    }

private:
    BancoTeste db_;
    QString erro_;
};

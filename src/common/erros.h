#pragma once
// Failures that end an event handler and reach the module's error handler. The log
// records the class name, so every kind of failure has a class of its own.
#include <QString>
#include <exception>
#include <vector>

class ErroModulo : public std::exception {
public:
    explicit ErroModulo(QString mensagem) : mensagem_(std::move(mensagem)), utf8_(mensagem_.toUtf8()) {}
    const QString &mensagem() const { return mensagem_; }
    virtual QString nomeClasse() const = 0;
    const char *what() const noexcept override { return utf8_.constData(); }

private:
    QString mensagem_;
    QByteArray utf8_;
};

// A statement, connection or transaction the database refused. `codigos` are the ISC
// error codes of the client's status vector in order (isc_lock_timeout, isc_login, ...),
// empty for a failure the module found itself; stores/firebird.h tells their kind.
// `explicada`: the message already says, in the clerk's words, what happened and what to
// do (stores/mensagensbanco.h), so nobody puts those words over it again.
class EDatabaseError : public ErroModulo {
public:
    explicit EDatabaseError(QString mensagem, std::vector<long> codigos = {}, bool explicada = false)
        : ErroModulo(std::move(mensagem)), codigos_(std::move(codigos)), explicada_(explicada)
    {
    }
    QString nomeClasse() const override { return QStringLiteral("EDatabaseError"); }
    const std::vector<long> &codigos() const { return codigos_; }
    bool explicada() const { return explicada_; }

private:
    std::vector<long> codigos_;
    bool explicada_;
};

// A text that had to be a number (or a date) and is not one.
class EConvertError : public ErroModulo {
public:
    using ErroModulo::ErroModulo;
    QString nomeClasse() const override { return QStringLiteral("EConvertError"); }
};

// A division by zero or an overflow in arithmetic that must not carry on with infinities.
class EMathError : public ErroModulo {
public:
    using ErroModulo::ErroModulo;
    QString nomeClasse() const override { return QStringLiteral("EMathError"); }
};

// A workbook that cannot be read or written: not a workbook, damaged, hostile, or a missing sheet.
class EPlanilhaError : public ErroModulo {
public:
    using ErroModulo::ErroModulo;
    QString nomeClasse() const override { return QStringLiteral("EPlanilhaError"); }
};

// Class name and message of anything that escaped a handler, for the log and the dialog.
QString nomeClasseErro(const std::exception &e);
QString mensagemErro(const std::exception &e);

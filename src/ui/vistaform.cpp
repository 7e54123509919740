#include "ui/vistaform.h"
#include "forms/grafico.h"
#include "ui/vistagrafico.h"
#include "forms/aplicacao.h"
#include "common/erros.h"
#include "forms/dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStaticText>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>
#include "forms/grade.h"
#include "ui/dialogosqt.h"
#include <algorithm>
#include <utility>
#include <QtDebug>

namespace {

// Height of the label an input carries above itself, and the gap to the input.
constexpr int AlturaRotulo = 14;
// The characters of a caption a label shows at most.
constexpr int MaximoRotulo = 2000;
constexpr int AcimaDoCampo = 15;

// The model's colour values are 0x00BBGGRR: red in the low byte, blue in the high one.
QColor corQt(int bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

bool ehEdicao(const Controle &c) { return c.tipo() == TipoControle::Texto || c.tipo() == TipoControle::Numero; }

// Inputs whose caption is a label drawn above them.
bool temRotuloAcima(const Controle &c)
{
    switch (c.tipo()) {
    case TipoControle::Texto:
    case TipoControle::Numero:
    case TipoControle::Lista:
    case TipoControle::Data: return true;
    default: return false;
    }
}

// What a key types: printable characters only. Enter, Esc and Backspace get theirs from
// Form::criarTecla; Delete, Tab and control combinations type nothing.
QChar caractereDe(const QKeyEvent *ev)
{
    const QString t = ev->text();
    if (t.size() == 1 && t.at(0).isPrint())
        return t.at(0);
    return QChar();
}

// Sets a palette colour in the active and inactive groups; the disabled group keeps the
// style's own, so a disabled field still looks disabled.
void pintar(QPalette &p, QPalette::ColorRole papel, const QColor &cor, bool tambemDesabilitado)
{
    p.setColor(QPalette::Active, papel, cor);
    p.setColor(QPalette::Inactive, papel, cor);
    if (tambemDesabilitado)
        p.setColor(QPalette::Disabled, papel, cor);
}

bool ehEnter(const QKeyEvent *ev) { return ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter; }

// The cell editor of a grid hands what was typed to the grid model's own edit, so a
// refused value reaches the error handler and its message instead of vanishing. Enter
// writes the cell and goes down a row, as in a spreadsheet.
class EditorCelula : public QStyledItemDelegate {
public:
    using Gravar = std::function<void(const QModelIndex &, const QString &)>;
    EditorCelula(Gravar gravar, std::function<void()> descer, QObject *pai)
        : QStyledItemDelegate(pai), gravar_(std::move(gravar)), descer_(std::move(descer))
    {
    }
    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &i) const override
    {
        if (auto *le = qobject_cast<QLineEdit *>(editor))
            gravar_(i, le->text());
    }
    void initStyleOption(QStyleOptionViewItem *o, const QModelIndex &i) const override
    {
        QStyledItemDelegate::initStyleOption(o, i);
        const QVariant fundo = i.data(PapelCorFundo);
        if (fundo.isValid())
            o->backgroundBrush = corQt(fundo.toInt());
    }
    // The style paints the cell without its text; the text is drawn from a layout kept per
    // text and font. A grid shows the same prices, codes and marks over and over, and
    // laying each out again at every paint was most of the cost of painting the list.
    void paint(QPainter *p, const QStyleOptionViewItem &opcao, const QModelIndex &i) const override
    {
        QStyleOptionViewItem o = opcao;
        initStyleOption(&o, i);
        const QString texto = std::exchange(o.text, QString());
        const QWidget *w = o.widget;
        QStyle *estilo = w ? w->style() : QApplication::style();
        estilo->drawControl(QStyle::CE_ItemViewItem, &o, p, w);
        if (texto.isEmpty())
            return;
        const int margem = estilo->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
        const QRect r = o.rect.adjusted(margem, 0, -margem, 0);
        const QPalette::ColorGroup grupo = !(o.state & QStyle::State_Enabled) ? QPalette::Disabled
                                           : (o.state & QStyle::State_Active) ? QPalette::Active
                                                                              : QPalette::Inactive;
        p->save();
        p->setPen(o.palette.color(grupo, o.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        p->setFont(o.font);
        const QStaticText &pronto = textoPronto(texto, o.font, p->transform());
        const QSizeF t = pronto.size();
        if (t.width() > r.width() || texto.contains(QLatin1Char('\n'))) {
            p->drawText(r, int(o.displayAlignment) | Qt::TextSingleLine,
                        o.fontMetrics.elidedText(texto, o.textElideMode, r.width()));
        } else {
            qreal x = r.left();
            if (o.displayAlignment & Qt::AlignRight)
                x = r.left() + r.width() - t.width();
            else if (o.displayAlignment & Qt::AlignHCenter)
                x = r.left() + (r.width() - t.width()) / 2;
            p->drawStaticText(QPointF(x, r.top() + (r.height() - t.height()) / 2), pronto);
        }
        p->restore();
    }

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override
    {
        auto *editor = qobject_cast<QWidget *>(obj);
        if (editor && ev->type() == QEvent::KeyPress && ehEnter(static_cast<QKeyEvent *>(ev))) {
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            descer_();
            return true;
        }
        return QStyledItemDelegate::eventFilter(obj, ev);
    }

private:
    const QStaticText &textoPronto(const QString &texto, const QFont &fonte, const QTransform &t) const
    {
        // Bounded: a list of thousands of names must not keep a layout of each.
        if (fonte != fontePronta_ || prontos_.size() > 4096) {
            prontos_.clear();
            fontePronta_ = fonte;
        }
        auto it = prontos_.find(texto);
        if (it == prontos_.end()) {
            QStaticText s(texto);
            s.setTextFormat(Qt::PlainText);
            s.prepare(t, fonte);
            it = prontos_.insert(texto, s);
        }
        return *it;
    }

    Gravar gravar_;
    std::function<void()> descer_;
    mutable QHash<QString, QStaticText> prontos_;
    mutable QFont fontePronta_;
};

// The caption with its shortcut letter marked for Qt. A caption that marks its own
// ("&Fechar") keeps it.
QString comAtalho(const QString &caption, QChar letra)
{
    QString t = caption;
    if (!letra.isNull() && !t.contains(QLatin1Char('&'))) {
        const int i = t.indexOf(letra, 0, Qt::CaseInsensitive);
        if (i >= 0)
            t.insert(i, QLatin1Char('&'));
    }
    return t;
}

// A frame around the focused control, in the highlight colour: some styles show the focus
// of a check box, a list or a flat button so faintly that a keyboard user loses it.
class MolduraFoco : public QWidget {
public:
    static constexpr int Borda = 2;
    explicit MolduraFoco(QWidget *pai) : QWidget(pai)
    {
        setObjectName(QStringLiteral("molduraFoco"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }
    void cercar(QWidget *w)
    {
        if (!w || !w->isVisibleTo(w->window())) {
            hide();
            return;
        }
        if (parentWidget() != w->parentWidget())
            setParent(w->parentWidget());
        setGeometry(w->geometry().adjusted(-Borda, -Borda, Borda, Borda));
        show();
        raise();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QPen caneta(palette().color(QPalette::Active, QPalette::Highlight), Borda);
        caneta.setJoinStyle(Qt::MiterJoin);
        p.setPen(caneta);
        p.drawRect(QRectF(rect()).adjusted(Borda / 2.0, Borda / 2.0, -Borda / 2.0, -Borda / 2.0));
    }
};

} // namespace

VistaForm::VistaForm(Form &form, QWidget *parent)
    : QWidget(parent), form_(form), observadorAnterior_(form.observador())
{
    setObjectName(form.nome());
    QFont f = font();
    f.setPixelSize(11); // the model's geometry is laid out for a small dialog font
    setFont(f);
    setAutoFillBackground(true);
    QPalette p = palette();
    pintar(p, QPalette::Window, corQt(form.cor), true);
    // Disabled texts in a darker grey than the style's: the locked fields of the worksheet
    // must stay readable (buttons and boxes keep the style's, espelhar).
    for (QPalette::ColorRole papel : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, papel, QColor(0x6D, 0x6D, 0x6D));
    setPalette(p);
    setFocusPolicy(Qt::NoFocus);
    installEventFilter(this);

    criarWidgets();
    moldura_ = new MolduraFoco(this);
    mostrarMolduraFoco();
    form_.setObservador(this);
    resize(form_.width(), form_.height());
    setMinimumSize(form_.width(), form_.height());
    if (isWindow())
        setWindowTitle(DialogosQt::titulo(form_.caption()));
    sincronizarFoco();
}

VistaForm::~VistaForm()
{
    if (form_.observador() == this)
        form_.setObservador(observadorAnterior_);
}

QWidget *VistaForm::widget(const QString &nome) const
{
    const Controle *c = form_.controle(nome);
    return c ? widgets_.value(c) : nullptr;
}

bool VistaForm::capturar(const QString &png) { return grab().save(png, "PNG"); }

// --- building ----------------------------------------------------------------

void VistaForm::criarWidgets()
{
    for (Controle *c : form_.controles()) {
        QWidget *pai = this;
        if (c->pai())
            pai = widgets_.value(c->pai(), this);
        if (temRotuloAcima(*c)) {
            auto *r = new QLabel(pai);
            r->setObjectName(QStringLiteral("rotulo:") + c->nome());
            r->setTextFormat(Qt::PlainText);
            r->installEventFilter(this);
            rotulos_.insert(c, r);
        }
        QWidget *w = criarWidget(*c, pai);
        w->setObjectName(c->nome());
        w->installEventFilter(this);
        widgets_.insert(c, w);
        controlePorWidget_.insert(w, c);
        if (QLabel *r = rotulos_.value(c))
            r->setBuddy(w);
        ligarSinais(*c, w);
    }
    // Mirrored after all exist: a panel's children follow its visibility from the start.
    for (Controle *c : form_.controles())
        espelhar(*c);
}

QWidget *VistaForm::criarWidget(Controle &c, QWidget *pai)
{
    const Qt::FocusPolicy foco = c.focavel() ? Qt::StrongFocus : Qt::NoFocus;
    QWidget *w = nullptr;
    switch (c.tipo()) {
    case TipoControle::Rotulo: {
        auto *l = new QLabel(pai);
        l->setTextFormat(Qt::PlainText); // captions come from the database too
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        w = l;
        break;
    }
    case TipoControle::Painel: {
        auto *g = new QGroupBox(pai);
        // A panel that holds controls shows its caption as a title; an empty one (a status
        // banner) shows it centred inside.
        const bool vazio = std::none_of(form_.controles().begin(), form_.controles().end(),
                                        [&](const Controle *o) { return o->pai() == &c; });
        if (vazio) {
            auto *texto = new QLabel(g);
            texto->setObjectName(QStringLiteral("texto:") + c.nome());
            texto->setTextFormat(Qt::PlainText);
            texto->setAlignment(Qt::AlignCenter);
            texto->setAttribute(Qt::WA_TransparentForMouseEvents);
            texto->setWordWrap(true);
        }
        w = g;
        break;
    }
    case TipoControle::Texto:
    case TipoControle::Numero: {
        auto *e = new QLineEdit(pai);
        // Every change of the text comes from the model: no native menu, drops or undo.
        e->setContextMenuPolicy(Qt::NoContextMenu);
        e->setAcceptDrops(false);
        w = e;
        break;
    }
    case TipoControle::Caixa: w = new QCheckBox(pai); break;
    case TipoControle::Opcao: {
        auto *r = new QRadioButton(pai);
        r->setAutoExclusive(false); // the model unchecks the siblings
        w = r;
        break;
    }
    case TipoControle::Lista: {
        auto *l = new QComboBox(pai);
        l->setEditable(false);
        w = l;
        break;
    }
    case TipoControle::Data: {
        auto *d = new QDateEdit(pai);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
        w = d;
        break;
    }
    case TipoControle::Botao: {
        auto *b = new QPushButton(pai);
        // Enter is the model's key: no button is a dialog's default.
        b->setAutoDefault(false);
        b->setDefault(false);
        w = b;
        break;
    }
    case TipoControle::Progresso: {
        auto *p = new QProgressBar(pai);
        p->setTextVisible(false);
        w = p;
        break;
    }
    case TipoControle::Grade: {
        auto *t = new QTableView(pai);
        t->setModel(&static_cast<Grade &>(c).modeloColunas());
        t->setSelectionBehavior(QAbstractItemView::SelectItems);
        t->setSelectionMode(QAbstractItemView::SingleSelection);
        t->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                           | QAbstractItemView::AnyKeyPressed);
        t->verticalHeader()->setDefaultSectionSize(18);
        t->verticalHeader()->setFixedWidth(14);
        t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        t->horizontalHeader()->setHighlightSections(false);
        t->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        auto &g = static_cast<Grade &>(c);
        t->setItemDelegate(new EditorCelula(
            [this, &g](const QModelIndex &i, const QString &texto) {
                acaoDoUsuario(&g, [&g, i, texto] { g.editar(i.row(), i.column(), texto); });
            },
            [this, &g] { descerLinha(g); }, t));
        // The columns read together first; the grid's own order stays.
        QHeaderView *cabecalho = t->horizontalHeader();
        for (int i = 0; i < g.camposPrimeiro.size(); ++i)
            if (const int coluna = g.coluna(g.camposPrimeiro.at(i)); coluna >= 0)
                cabecalho->moveSection(cabecalho->visualIndex(coluna), i);
        w = t;
        break;
    }
    case TipoControle::Grafico: w = VistaGrafico::criar(pai); break;
    }
    w->setFocusPolicy(foco);
    return w;
}

void VistaForm::ligarSinais(Controle &c, QWidget *w)
{
    switch (c.tipo()) {
    case TipoControle::Caixa:
    case TipoControle::Opcao:
    case TipoControle::Botao:
        // A click (mouse or space bar) is the model's: it toggles, checks or clicks there.
        connect(static_cast<QAbstractButton *>(w), &QAbstractButton::clicked, this, [this, &c] {
            if (!espelhando_)
                acaoDoUsuario(&c, [this, &c] { form_.clicar(c); });
        });
        break;
    case TipoControle::Lista:
        connect(static_cast<QComboBox *>(w), qOverload<int>(&QComboBox::activated), this, [this, &c](int i) {
            if (!espelhando_)
                acaoDoUsuario(&c, [&c, i] { static_cast<ListaSuspensa &>(c).escolher(i); });
        });
        break;
    case TipoControle::Grade: {
        auto *t = static_cast<QTableView *>(w);
        // The cell the user moves to is the grid's current cell; the model may keep another.
        connect(t->selectionModel(), &QItemSelectionModel::currentChanged, this, [this, &c](const QModelIndex &i) {
            if (espelhando_ || !i.isValid())
                return;
            acaoDoUsuario(&c, [&c, i] {
                auto &g = static_cast<Grade &>(c);
                g.setLinhaAtual(i.row());
                g.setColunaAtual(i.column());
            });
        });
        break;
    }
    case TipoControle::Data:
        connect(static_cast<QDateEdit *>(w), &QDateEdit::dateChanged, this, [this, &c](const QDate &d) {
            if (!espelhando_)
                acaoDoUsuario(&c, [&c, d] { static_cast<SeletorData &>(c).setData(d); });
        });
        break;
    default: break;
    }
}

// --- model to widgets ----------------------------------------------------------

bool VistaForm::soNasAtualizacoes() const { return bloqueada_ || form_.aplicacao().entradaRestrita(); }

void VistaForm::controleMudou(Controle &c)
{
    // While a long operation runs the widgets catch up at its next update, not at every
    // change of the model.
    if (soNasAtualizacoes())
        pendentes_.insert(&c);
    else
        espelhar(c);
}

void VistaForm::espelhar(Controle &c)
{
    QWidget *w = widgets_.value(&c);
    if (!w)
        return;
    ++espelhando_;
    const QSignalBlocker bloqueio(w);

    espelharHabilitado(c, w);
    if (w->toolTip() != c.hint())
        w->setToolTip(c.hint());

    // Colours: the field's background and its text.
    QPalette p = w->palette();
    const QColor fundo = corQt(c.cor()), texto = corQt(c.corFonte());
    if (ehEdicao(c) || c.tipo() == TipoControle::Data || c.tipo() == TipoControle::Lista) {
        pintar(p, QPalette::Base, fundo, true);
        pintar(p, QPalette::Text, texto, false);
        pintar(p, QPalette::ButtonText, texto, false);
    } else {
        pintar(p, QPalette::Window, fundo, true);
        pintar(p, QPalette::Button, fundo, true);
        pintar(p, QPalette::WindowText, texto, false);
        pintar(p, QPalette::ButtonText, texto, false);
        // The form's own colour is the parent's: such a control lets its panel show through.
        w->setAutoFillBackground(c.tipo() != TipoControle::Botao && c.cor() != Cor::FundoForm);
    }
    // What one clicks shows disabled the style's own way: the form's darker grey is for the
    // values a person still reads in disabled fields and labels.
    if (c.tipo() == TipoControle::Botao || c.tipo() == TipoControle::Caixa || c.tipo() == TipoControle::Opcao) {
        const QPalette estilo = QApplication::palette(w);
        for (QPalette::ColorRole papel : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            p.setColor(QPalette::Disabled, papel, estilo.color(QPalette::Disabled, papel));
    }
    if (p != w->palette())
        w->setPalette(p);

    switch (c.tipo()) {
    case TipoControle::Rotulo: {
        auto *l = static_cast<QLabel *>(w);
        // A caption longer than any screen shows (the outcome of each item of a long undo)
        // is shown cut: laying all of it out took megabytes. The model keeps it whole.
        const QString texto = c.caption().size() > MaximoRotulo ? c.caption().left(MaximoRotulo) + QChar(0x2026) : c.caption();
        if (l->text() != texto)
            l->setText(texto);
        const auto &r = static_cast<const Rotulo &>(c);
        // Set only when it changes: QLabel lays its text out again on every call.
        if (l->wordWrap() != r.quebrarLinhas)
            l->setWordWrap(r.quebrarLinhas);
        QFont f = font();
        f.setBold(r.negrito);
        f.setItalic(r.italico);
        if (r.tamanhoFonte > 0)
            f.setPixelSize(r.tamanhoFonte * 4 / 3);
        if (l->font() != f)
            l->setFont(f);
        break;
    }
    case TipoControle::Painel: {
        auto *g = static_cast<QGroupBox *>(w);
        if (auto *texto = g->findChild<QLabel *>(QStringLiteral("texto:") + c.nome(), Qt::FindDirectChildrenOnly)) {
            texto->setText(c.caption());
            texto->setGeometry(2, 2, c.width() - 4, c.height() - 4);
        } else if (g->title() != c.caption()) {
            g->setTitle(c.caption());
        }
        break;
    }
    case TipoControle::Texto:
    case TipoControle::Numero: {
        auto &e = static_cast<EditTexto &>(c);
        auto *le = static_cast<QLineEdit *>(w);
        le->setReadOnly(e.readOnly());
        le->setAlignment((e.alinhadoDireita ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        espelharSelecao(c);
        break;
    }
    case TipoControle::Caixa:
    case TipoControle::Opcao: {
        auto &cx = static_cast<CaixaMarcacao &>(c);
        auto *b = static_cast<QAbstractButton *>(w);
        if (b->text() != c.caption())
            b->setText(c.caption());
        b->setChecked(cx.checked());
        break;
    }
    case TipoControle::Lista: {
        auto &l = static_cast<ListaSuspensa &>(c);
        auto *cb = static_cast<QComboBox *>(w);
        QStringList atuais;
        for (int i = 0; i < cb->count(); ++i)
            atuais << cb->itemText(i);
        if (atuais != l.itens()) {
            cb->clear();
            cb->addItems(l.itens());
        }
        cb->setCurrentIndex(l.itemIndex());
        break;
    }
    case TipoControle::Data: {
        auto &d = static_cast<SeletorData &>(c);
        auto *de = static_cast<QDateEdit *>(w);
        de->setReadOnly(d.readOnly());
        if (d.data().isValid() && de->date() != d.data())
            de->setDate(d.data());
        break;
    }
    case TipoControle::Botao: {
        auto &botao = static_cast<Botao &>(c);
        auto *b = static_cast<QPushButton *>(w);
        const QString texto = comAtalho(c.caption(), botao.atalho);
        if (b->text() != texto)
            b->setText(texto);
        b->setDefault(botao.padrao);
        break;
    }
    case TipoControle::Progresso: {
        auto &pb = static_cast<BarraProgresso &>(c);
        auto *barra = static_cast<QProgressBar *>(w);
        barra->setRange(pb.minimo(), pb.maximo());
        barra->setValue(pb.posicao());
        break;
    }
    case TipoControle::Grade: {
        auto &g = static_cast<Grade &>(c);
        auto *t = static_cast<QTableView *>(w);
        for (int i = 0; i < static_cast<int>(g.colunas().size()); ++i) {
            t->setColumnHidden(i, !g.colunaVisivel(i));
            const int largura = g.colunas()[static_cast<size_t>(i)].largura;
            if (t->columnWidth(i) != largura && !t->isColumnHidden(i))
                t->setColumnWidth(i, largura);
        }
        const QModelIndex atual = g.modeloColunas().index(g.linhaAtual(), g.colunaAtual());
        if (atual.isValid() && t->currentIndex() != atual) {
            const QSignalBlocker b(t->selectionModel());
            t->setCurrentIndex(atual);
        }
        break;
    }
    case TipoControle::Grafico: VistaGrafico::espelhar(w, static_cast<Grafico &>(c)); break;
    }

    espelharGeometria(c, w);
    if (w->isHidden() == c.visible()) {
        w->setVisible(c.visible());
        mostrarMolduraFoco();
    }
    if (QLabel *r = rotulos_.value(&c)) {
        if (r->text() != c.caption())
            r->setText(c.caption());
        r->setVisible(c.visible() && !c.caption().isEmpty());
    }
    --espelhando_;
}

QSize VistaForm::crescimento(const Controle *pai) const
{
    if (!pai)
        return QSize(std::max(0, width() - form_.width()), std::max(0, height() - form_.height()));
    const QSize g = crescimento(pai->pai());
    const auto estica = [&](int ambas) { return (pai->ancoras & ambas) == ambas; };
    return QSize(estica(Ancora::Esquerda | Ancora::Direita) ? g.width() : 0,
                 estica(Ancora::Topo | Ancora::Base) ? g.height() : 0);
}

void VistaForm::espelharGeometria(Controle &c, QWidget *w)
{
    QRect r(c.left(), c.top(), c.width(), c.height());
    const QSize g = crescimento(c.pai());
    if (c.ancoras & Ancora::Direita) {
        if (c.ancoras & Ancora::Esquerda)
            r.setWidth(r.width() + g.width());
        else
            r.moveLeft(r.left() + g.width());
    }
    if (c.ancoras & Ancora::Base) {
        if (c.ancoras & Ancora::Topo)
            r.setHeight(r.height() + g.height());
        else
            r.moveTop(r.top() + g.height());
    }
    // A label grows to show its whole caption, as labels that size themselves do.
    if (c.tipo() == TipoControle::Rotulo && !c.caption().isEmpty()) {
        const QSize dica = w->sizeHint();
        r.setWidth(std::max(r.width(), dica.width()));
        r.setHeight(std::max(r.height(), dica.height()));
    }
    if (w->geometry() != r) {
        w->setGeometry(r);
        if (moldura_ && moldura_->isVisible() && moldura_->parentWidget() == w->parentWidget())
            mostrarMolduraFoco();
    }
    if (QLabel *rotulo = rotulos_.value(&c)) {
        const int largura = std::max(r.width(), rotulo->sizeHint().width());
        rotulo->setGeometry(r.left(), r.top() - AcimaDoCampo, largura, AlturaRotulo);
    }
}

void VistaForm::mostrarMolduraFoco()
{
    // Around the model's focus, which a grid keeps while its cell editor has Qt's.
    if (!moldura_)
        return;
    Controle *f = form_.foco();
    static_cast<MolduraFoco *>(moldura_)->cercar(f ? widgets_.value(f) : nullptr);
}

// The widget shows the model's text and its selection: all selected means the next key
// replaces the text; otherwise the caret waits at the end, where the model types.
void VistaForm::espelharSelecao(Controle &c)
{
    if (!ehEdicao(c))
        return;
    auto *le = qobject_cast<QLineEdit *>(widgets_.value(&c));
    if (!le)
        return;
    auto &e = static_cast<EditTexto &>(c);
    ++espelhando_;
    if (le->text() != e.texto())
        le->setText(e.texto());
    if (e.temFoco() && e.tudoSelecionado())
        le->selectAll();
    else if (le->hasSelectedText() || le->cursorPosition() != le->text().size())
        le->setCursorPosition(le->text().size());
    --espelhando_;
}

void VistaForm::focoMudou(Controle *novo)
{
    if (soNasAtualizacoes()) {
        focoPendente_ = true;
        return;
    }
    sincronizarFoco();
    mostrarMolduraFoco();
    // The model tells the view before it marks the fields: the one that loses the focus
    // keeps its caret at the end, the one that gets it has everything selected.
    if (focoMostrado_ && focoMostrado_ != novo)
        espelharSelecao(*focoMostrado_);
    focoMostrado_ = novo;
    if (novo && ehEdicao(*novo)) {
        if (auto *le = qobject_cast<QLineEdit *>(widgets_.value(novo))) {
            ++espelhando_;
            le->setText(static_cast<EditTexto *>(novo)->texto());
            le->selectAll();
            --espelhando_;
        }
    }
}

void VistaForm::sincronizarFoco()
{
    Controle *f = form_.foco();
    QWidget *alvo = f ? widgets_.value(f) : this;
    if (!alvo)
        alvo = this;
    if (window()->focusWidget() == alvo && (!isActiveWindow() || alvo->hasFocus()))
        return;
    ++espelhando_;
    alvo->setFocus(Qt::OtherFocusReason);
    --espelhando_;
}

void VistaForm::formMudou()
{
    // A window that may grow keeps the size it was given, never below the designed one.
    const QSize desenho(form_.width(), form_.height());
    setMinimumSize(desenho);
    const QSize tamanho = form_.redimensionavel ? size().expandedTo(desenho) : desenho;
    if (size() != tamanho)
        resize(tamanho);
    if (isWindow()) {
        setWindowTitle(DialogosQt::titulo(form_.caption()));
        setVisible(form_.visible());
    }
    emit formAlterado();
}

namespace {

bool entradaDoUsuario(const QEvent *e)
{
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::InputMethod: return true;
    case QEvent::Close: return e->spontaneous();
    default: return false;
    }
}

// While a long operation runs: user input reaches only its "Parar" button, Esc anywhere
// presses it, and everything else is dropped, never kept for after the operation. Without
// a button (the operation has just ended) all of it is dropped.
class SomenteParar : public QObject {
public:
    SomenteParar(Controle *parar, QWidget *botao) : parar_(parar), botao_(botao) {}

    bool eventFilter(QObject *obj, QEvent *e) override
    {
        if (!entradaDoUsuario(e))
            return false;
        auto *w = qobject_cast<QWidget *>(obj);
        if (parar_ && e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Escape) {
            parar_->form().clicar(*parar_);
            return true;
        }
        if (botao_ && w && (w == botao_ || botao_->isAncestorOf(w)) && e->type() != QEvent::Close)
            return false;
        e->ignore();
        return true;
    }

private:
    Controle *parar_;
    QWidget *botao_;
};

} // namespace

void VistaForm::espelharHabilitado(const Controle &c, QWidget *w)
{
    // The widget's own setting, not what it takes from its panel: panels and their controls
    // come in any order, and a control the model disables stays so when its panel returns.
    const bool habilitado = c.enabled() && !(bloqueada_ && bloqueado(c));
    if (w->testAttribute(Qt::WA_ForceDisabled) == habilitado)
        w->setEnabled(habilitado);
}

bool VistaForm::bloqueado(const Controle &c) const
{
    const Controle *parar = form_.aplicacao().entradaRestrita();
    if (!parar)
        return false;
    // The button and the panels it sits in stay enabled.
    for (const Controle *p = parar; p; p = p->pai())
        if (p == &c)
            return false;
    return true;
}

void VistaForm::processarMensagens() { processar(false, {}); }

void VistaForm::atualizar(const std::vector<Controle *> &apenas) { processar(true, apenas); }

void VistaForm::processar(bool atualizacao, const std::vector<Controle *> &apenas)
{
    Aplicacao &app = form_.aplicacao();
    Controle *parar = app.entradaRestrita();
    const bool restrita = parar != nullptr;
    const bool transicao = bloqueada_ != restrita;
    bloqueada_ = restrita;
    // While an operation restricts the input, the model shows only at its updates.
    if (!restrita || atualizacao) {
        if (restrita && !apenas.empty()) {
            for (Controle *c : apenas)
                if (pendentes_.remove(c))
                    espelhar(*c);
        } else {
            for (Controle *c : std::exchange(pendentes_, {}))
                espelhar(*c);
        }
    }
    if (transicao)
        for (auto it = widgets_.cbegin(); it != widgets_.cend(); ++it)
            espelharHabilitado(*it.key(), it.value());
    if (!restrita && std::exchange(focoPendente_, false))
        focoMudou(form_.foco());
    if (!restrita && !app.descartandoEntrada) {
        // Paints and timers only: a key typed meanwhile waits until the running handler ends.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return;
    }
    auto *vista = parar ? dynamic_cast<VistaForm *>(parar->form().observador()) : nullptr;
    SomenteParar filtro(parar, vista ? vista->widget(*parar) : nullptr);
    qApp->installEventFilter(&filtro);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    qApp->removeEventFilter(&filtro);
}

void VistaForm::pintarAgora(Controle &c)
{
    // Synchronous: the widget is painted before the handler goes on. Qt's backing store
    // paints along with it the other widgets already waiting to be painted.
    if (QWidget *w = widgets_.value(&c); w && w->isVisible())
        w->repaint();
}

// --- widgets to model ----------------------------------------------------------

template <class F>
void VistaForm::acaoDoUsuario(Controle *c, F acao)
{
    try {
        form_.despachar(acao);
    } catch (const std::exception &e) {
        // What no handler took (no handler installed, or the handler's own reconnection
        // failed): an exception must not cross the event loop, so it ends here as a plain
        // message, the way a host shows an error of its own.
        qCritical("%s: %s", qPrintable(c ? c->nome() : form_.nome()), e.what());
        form_.aplicacao().dialogs().mensagem(TipoMensagem::Simples, mensagemErro(e));
    }
    if (c)
        espelhar(*c);
    sincronizarFoco();
    if (Controle *f = form_.foco(); f && f != c)
        espelharSelecao(*f);
}

bool VistaForm::eventFilter(QObject *obj, QEvent *ev)
{
    if (obj == this) {
        if (ev->type() == QEvent::Resize) {
            // Anchored controls follow the window.
            for (Controle *c : form_.controles())
                if (QWidget *w = widgets_.value(c))
                    espelharGeometria(*c, w);
            return false;
        }
        // Keys with no control focused still reach the form's keyboard preview. A key a
        // control's widget left unhandled comes here too: the preview has seen it already.
        if (ev->type() == QEvent::KeyPress && hasFocus()) {
            const Tecla t = Form::criarTecla(static_cast<QKeyEvent *>(ev)->key(),
                                             caractereDe(static_cast<QKeyEvent *>(ev)));
            acaoDoUsuario(nullptr, [this, t] { form_.preverTecla(t); });
            return true;
        }
        return false;
    }

    Controle *c = controlePorWidget_.value(obj);
    if (!c) {
        // The label above an input: a click on it is nobody's.
        switch (ev->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: return true;
        default: return false;
        }
    }

    switch (ev->type()) {
    case QEvent::KeyPress: {
        auto *ke = static_cast<QKeyEvent *>(ev);
        // Ctrl+Enter presses the window's default button from wherever the focus is.
        if (ehEnter(ke) && (ke->modifiers() & Qt::ControlModifier)) {
            for (Controle *b : form_.controles())
                if (b->tipo() == TipoControle::Botao && static_cast<Botao *>(b)->padrao && b->habilitadoDeFato()
                    && b->visivelDeFato()) {
                    acaoDoUsuario(b, [this, b] { form_.clicar(*b); });
                    return true;
                }
        }
        return tecla(c, ke);
    }
    case QEvent::FocusIn: return focoEntrou(*c, static_cast<QFocusEvent *>(ev));
    case QEvent::InputMethod:
        if (ehEdicao(*c)) {
            // Composed characters (dead keys, input methods) are typed through the model too.
            const QString texto = static_cast<QInputMethodEvent *>(ev)->commitString();
            if (!texto.isEmpty())
                acaoDoUsuario(c, [this, texto] {
                    for (QChar ch : texto)
                        form_.teclar(ch.toUpper().unicode(), ch);
                });
            return true;
        }
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: return mouse(*c, ev);
    case QEvent::Wheel:
        // The wheel turns a list or a date only where the focus is, as the keys do.
        return (c->tipo() == TipoControle::Lista || c->tipo() == TipoControle::Data) && form_.foco() != c;
    default: return false;
    }
}

bool VistaForm::tecla(Controle *c, QKeyEvent *ev)
{
    // A key reaches the control the model has focused; a widget that got the key without
    // the model's focus asks for it first.
    if (form_.foco() != c) {
        acaoDoUsuario(c, [this, c] { form_.setFocus(c); });
        if (form_.foco() != c)
            return true;
    }
    const Tecla t = Form::criarTecla(ev->key(), caractereDe(ev));

    if (ehEdicao(*c)) {
        auto &e = static_cast<EditTexto &>(*c);
        acaoDoUsuario(c, [&] {
            if (ev->matches(QKeySequence::Paste) || ev->matches(QKeySequence::SelectAll)) {
                // The key runs the handlers first; then the edit pastes (one key per
                // character, so the field's rules apply) or selects its text.
                if (form_.preverTecla(t).consumida || form_.foco() != c)
                    return;
                if (ev->matches(QKeySequence::SelectAll)) {
                    e.selecionarTudo();
                    return;
                }
                const QString texto = QGuiApplication::clipboard()->text().section(QLatin1Char('\n'), 0, 0);
                for (QChar ch : texto)
                    if (ch.isPrint())
                        form_.teclar(ch.toUpper().unicode(), ch);
                return;
            }
            form_.teclar(t);
        });
        return true;
    }

    Tecla resposta;
    acaoDoUsuario(c, [&] { resposta = form_.preverTecla(t); });
    if (resposta.consumida)
        return true;
    if (c->tipo() == TipoControle::Botao && (t.codigo == Qt::Key_Return || t.codigo == Qt::Key_Enter)) {
        // Enter presses the focused button, unless a handler sent the focus elsewhere.
        if (form_.foco() == c)
            acaoDoUsuario(c, [this, c] { form_.clicar(*c); });
        return true;
    }
    if (c->tipo() == TipoControle::Grade && (t.codigo == Qt::Key_Return || t.codigo == Qt::Key_Enter)) {
        descerLinha(static_cast<Grade &>(*c));
        return true;
    }
    if (form_.foco() != c)
        return true;
    // Whatever the handlers let through works the widget itself (space bar, arrows in a
    // list, digits in a date); its signals bring the result back to the model.
    return false;
}

void VistaForm::descerLinha(Grade &g)
{
    acaoDoUsuario(&g, [&g] {
        if (g.linhaAtual() + 1 < g.linhas())
            g.setLinhaAtual(g.linhaAtual() + 1);
    });
}

bool VistaForm::focoEntrou(Controle &c, QFocusEvent *ev)
{
    if (espelhando_ || form_.foco() == &c)
        return false;
    switch (ev->reason()) {
    case Qt::MouseFocusReason:
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        // The user put the focus here: the model decides (exit, then enter handlers).
        if (ev->reason() == Qt::MouseFocusReason)
            focoPorClique_ = &c;
        acaoDoUsuario(&c, [this, &c] { form_.setFocus(c); });
        break;
    default:
        // The window or a popup moved it: the model's focus stands.
        sincronizarFoco();
        break;
    }
    return false;
}

bool VistaForm::mouse(Controle &c, QEvent *ev)
{
    if (!c.habilitadoDeFato())
        return false;
    const auto *me = static_cast<QMouseEvent *>(ev);
    switch (c.tipo()) {
    case TipoControle::Rotulo:
    case TipoControle::Painel:
        if (ev->type() == QEvent::MouseButtonDblClick)
            ignorarSoltura_ = true; // the second click of a double click is not a click
        else if (ev->type() == QEvent::MouseButtonRelease && me->button() == Qt::LeftButton) {
            if (ignorarSoltura_)
                ignorarSoltura_ = false;
            else if (widgets_.value(&c)->rect().contains(me->position().toPoint()))
                acaoDoUsuario(&c, [this, &c] { form_.clicar(c); });
        }
        // Not handed on to the panel behind it.
        return ev->type() != QEvent::MouseMove;
    case TipoControle::Texto:
    case TipoControle::Numero: {
        auto &e = static_cast<EditTexto &>(c);
        if (ev->type() == QEvent::MouseButtonPress && form_.foco() == &c) {
            // The press that brought the focus keeps the selection the model made; a press
            // on a field that already had it puts the caret at the end.
            if (focoPorClique_ != &c)
                e.setSelecionadoPelaVista(false);
            focoPorClique_ = nullptr;
            espelharSelecao(c);
        } else if (ev->type() == QEvent::MouseButtonDblClick && form_.foco() == &c) {
            e.selecionarTudo();
        }
        // The caret and the selection are the model's: the widget does not place them.
        return true;
    }
    default: return false;
    }
}

#pragma once
// Everything the saving subsystem attaches to the worksheet: the save (F5, btGravar, the
// batch run), the promotion boxes and eAutomatico, the quantity tiers, the flags.
class TFormPrincipal;

class Persistencia {
public:
    static void instalar(TFormPrincipal &f);
};

$include self_alias.asm
$include ./self_alias.asm
$include ././self_alias.asm
$include ./././self_alias.asm
$include ././././self_alias.asm
$include ./././././self_alias.asm
$include ././././././self_alias.asm
$include ./././././././self_alias.asm
$include ././././././././self_alias.asm
$include ./././././././././self_alias.asm
	nop

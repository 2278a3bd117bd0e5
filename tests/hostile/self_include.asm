	nop
$include self_include.asm
	swi

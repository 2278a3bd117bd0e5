	nop
$include self_twice.asm
$include self_twice.asm

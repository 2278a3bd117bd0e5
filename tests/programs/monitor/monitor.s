; monitor: a small serial command loop (GNU as twin of monitor.asm)
	.include "regs.sinc"
	.globl	start

RAMSTART =	0x0800
ROMSTART =	0xC000
BUSCLK	=	8000000
BAUD	=	9600
BUFLEN	=	16
CR	=	0x0D
LF	=	0x0A
ENTRY	=	4
NCMDS	=	4

	.sect	.ram,"aw",@nobits
buf:	.skip	BUFLEN*2
count:	.skip	1
ptr:	.skip	2
stack:	.skip	0x40
stktop:

	.sect	.rom,"ax"
start:	lds	#stktop
	movb	#0xFF,DDRB
	clr	PORTB
	ldd	#(BUSCLK/16)/BAUD
	std	*SCIBD
	clr	SCICR1
	movb	#TE|RE,SCICR2
	ldaa	#(1<<3)|0x80
	staa	FCLKDIV
	ldx	#banner
	bsr	puts
main:	bsr	getc
	cmpa	#'a
	blo	find
	cmpa	#'z
	bhi	find
	anda	#~0x20
find:	ldx	#cmds
scan:	ldab	0,x
	beq	main
	cba
	beq	found
	leax	ENTRY,x
	cpx	#cmds+ENTRY*NCMDS
	blo	scan
	bra	main
found:	ldx	2,x
	jsr	0,x
	bra	main

cmd_led: ldaa	*PORTB
	eora	#0b00000001
	staa	*PORTB
	rts
cmd_clr: ldx	#buf
	ldab	#BUFLEN*2
clear:	clr	1,x+
	dbne	b,clear
	clr	count
	movw	#buf,ptr
	rts
cmd_help: ldx	#cmds+2*ENTRY
	ldy	[2,x]
	ldx	#help
	bra	puts
cmd_halt: bra	.

puts:	ldaa	1,x+
	beq	done
	bsr	putc
	bra	puts
done:	rts
putc:	brclr	*SCISR1,#TDRE,.
	staa	*SCIDRL
	rts
getc:	brclr	*SCISR1,#RDRF,.
	ldaa	*SCIDRL
	rts

cmds:	.byte	'L,0
	.word	cmd_led
	.byte	'C,0
	.word	cmd_clr
	.byte	'H,0
	.word	cmd_help
	.byte	'Q,0
	.word	cmd_halt
	.byte	0

banner:	.ascii	"monitor v1"
	.byte	CR,LF,0
help:	.ascii	"L;C;H;Q"
	.byte	CR,LF,0
tail_end:
	.word	tail_end-banner

	.sect	.vectors,"a"
	.word	start
	.end
